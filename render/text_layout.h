#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/math.h"
#include "render/font.h"

namespace render {

using platform::Color;

// A stretch of text with one look, as rich-text tags produce them.
struct TextRun {
  std::string text;        // UTF-8; '\n' breaks the line
  float sizeScale = 1.0f;  // relative to the label's font size (<size=80%> gives 0.8)
  Color color{1.0f};       // colour with the run's alpha applied
  float outline = 0.0f;    // outline width as a fraction of the font size; 0 for none
  Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
};

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
  float fontSize = 36.0f;  // pixels of the label's coordinate space
  HorizontalAlign horizontal = HorizontalAlign::Center;
  VerticalAlign vertical = VerticalAlign::Middle;
  float lineSpacing = 1.0f;
  bool wrap = false;  // break lines between words that would leave the rect
};

struct GlyphQuad {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  Vec2 uvMin{0.0f};
  Vec2 uvMax{0.0f};
  Color color{1.0f};
  float outline = 0.0f;
  Color outlineColor{0.0f};
  float screenScale = 1.0f;  // label pixels per atlas pixel, for the edge's smoothing width
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  Vec2 size{0.0f};  // extent of the laid-out text
  int lineCount = 0;
};

// Lays the runs out in a rect of the given size centred on the origin, y up.
TextLayout LayoutText(const FontAtlas& font, std::span<const TextRun> runs, const TextStyle& style,
                      Vec2 rectSize);

// Decodes UTF-8; malformed bytes become U+FFFD so a bad label never stops the frame.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace render
