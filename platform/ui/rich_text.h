#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace platform {

// How a stretch of a label looks, as set by the tags around it.
struct TextStyle {
  float sizeScale = 1.0f;      // <size=80%>: a fraction of the label's font size
  float sizePoints = 0.0f;     // <size=40>: an absolute size, used instead when above 0
  std::optional<Color> color;  // <color=...>: replaces the label's colour
  float alpha = 1.0f;          // <alpha=#DA>: multiplies the alpha
  std::string material;        // <material="...">: font material by name; empty: the label's
  bool bold = false;           // <b>
  bool italic = false;         // <i>

  float FontSize(float labelSize) const {
    return sizePoints > 0.0f ? sizePoints : labelSize * sizeScale;
  }
  Color Tint(Color labelColor) const {
    Color c = color.value_or(labelColor);
    if (color) c.a *= labelColor.a;  // the label's fade still applies to coloured runs
    c.a *= alpha;
    return c;
  }
  bool operator==(const TextStyle&) const = default;
};

struct TextRun {
  std::string text;
  TextStyle style;
  bool operator==(const TextRun&) const = default;
};

struct TextLine {
  std::vector<TextRun> runs;  // empty for a blank line
  bool operator==(const TextLine&) const = default;
};

// Splits a label into lines of styled runs for the renderer. Line breaks are "\n", the two
// characters "\" "n" (as designers type them) and <br>. Tags: <size=N%>, <size=N>, <color=#RGB[A]>,
// <color=#RRGGBB[AA]>, <color=name> (also quoted), <alpha=#XX>, <material="name">, <b>, <i>, and
// their closing forms, which undo the latest opening one (a stray closing tag is dropped). A tag
// that cannot be read (unknown, bad value, unterminated) is shown as the plain text it is.
// Without rich text only the line breaks are read.
std::vector<TextLine> ParseRichText(std::string_view text, bool richText = true);

}  // namespace platform
