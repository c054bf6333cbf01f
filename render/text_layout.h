#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "render/font.h"

namespace render {

using platform::Color;

struct GlyphQuad {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  Vec2 uvMin{0.0f};
  Vec2 uvMax{0.0f};
  Color color{1.0f};
  float outline = 0.0f;  // in distance-field units (0.5 reaches the edge of the field)
  Color outlineColor{0.0f};
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  Vec2 size{0.0f};  // extent of the laid-out text
};

struct LabelLook {
  float fontSize = 36.0f;  // in the label's units
  Color color{1.0f};
  platform::TextAlignment alignment = platform::TextAlignment::Center;
  std::string_view material;  // the font material of runs that name none
};

// Lays styled lines out in a rect of the given size centred on the origin, y up, in the label's
// units. Light text gets a dark rim so it stays readable over the bright scene; a run whose font
// material (its own or else the label's) is an outline variant (<material="... Outline">) gets a
// bolder one in any colour.
TextLayout LayoutText(const FontAtlas& font, std::span<const platform::TextLine> lines,
                      const LabelLook& look, Vec2 rectSize);

// Decodes UTF-8; malformed bytes become U+FFFD so a bad label never stops the frame.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace render
