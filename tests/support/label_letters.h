#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "render/font.h"
#include "render/text_layout.h"

namespace market::testing {

// A label laid out in a box of `size` as the renderer lays it out with the game's font.
inline render::TextLayout LaidOut(const platform::Text& label, platform::Vec2 size) {
  static const render::FontAtlas font = render::FontAtlas::FromBaked(render::BakedFont());
  return render::LayoutText(font, label.lines(),
                            {label.fontSize, label.color, label.alignment, label.material}, size);
}

// The world corners of every letter of a label laid out in its own rect: screen pixels for an
// overlay label.
inline std::vector<platform::Vec3> LetterCorners(platform::Text& label) {
  const platform::RectTransform& rect = label.rectTransform();
  const platform::Rect box = rect.rect();
  std::vector<platform::Vec3> corners;
  for (const render::GlyphQuad& glyph : LaidOut(label, box.size()).quads)
    for (const float x : {glyph.min.x, glyph.max.x})
      for (const float y : {glyph.min.y, glyph.max.y}) {
        const platform::Vec2 local = box.center() + platform::Vec2(x, y);
        corners.push_back(rect.transform().TransformPoint({local.x, local.y, 0.0f}));
      }
  return corners;
}

}  // namespace market::testing
