/*
 * Parses a label into styled lines again when its string or rich-text flag changes; equal values
 * return early.
 */
#include "platform/ui/text.h"

namespace platform {

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  lines_ = ParseRichText(text_, richText_);
}

void Text::SetRichText(bool rich) {
  if (rich == richText_) return;
  richText_ = rich;
  lines_ = ParseRichText(text_, richText_);
}

}  // namespace platform
