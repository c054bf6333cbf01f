#pragma once

#include <string>
#include <vector>

#include "platform/ui/alignment.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"

namespace platform {

// The name labels and the text renderer know the alignment by.
using TextAlignment = Alignment;

// A label inside its rect. The text is parsed into styled lines when it changes, so the renderer
// only lays out glyphs. Labels let the pointer through by default: a tap on a button's caption
// belongs to the button's own rect.
class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  float fontSize = 36.0f;  // overlay units
  TextAlignment alignment = TextAlignment::Center;
  // The font material of the runs that name none (<material="..."> in the text overrides it).
  std::string material;

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  bool richText() const { return richText_; }
  void SetRichText(bool rich);

  const std::vector<TextLine>& lines() const { return lines_; }

 private:
  std::string text_;
  bool richText_ = true;
  std::vector<TextLine> lines_ = ParseRichText("");
};

}  // namespace platform
