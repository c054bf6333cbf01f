/*
 * Turns images and texts into QuadDraw entries appended to a caller's list. AddTree walks the
 * object tree depth first, handing each enabled component to AddImage or AddText before it visits
 * the children, so the order of the list is the painting order. Both build their quads with
 * LocalQuad, which carries a rectangle from the graphic's local space to the world; AddImage goes
 * through AddNineSlice for bordered sprites, and AddText takes its rectangles from LayoutText.
 */
#include "render/ui_drawing.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/game_object.h"
#include "platform/material.h"
#include "platform/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "render/text_layout.h"

namespace render {

namespace {

using platform::FillMethod;
using platform::ImageType;

constexpr float kDefaultSpotRadius = 0.12f;  // fraction of the screen height

// The corners run from min along x, then up and back, so uvMin belongs to the first corner and
// uvMax to the third.
QuadDraw LocalQuad(const Mat4& world, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax) {
  QuadDraw q;
  q.corners = {Vec3(world * Vec4(min.x, min.y, 0, 1)), Vec3(world * Vec4(max.x, min.y, 0, 1)),
               Vec3(world * Vec4(max.x, max.y, 0, 1)), Vec3(world * Vec4(min.x, max.y, 0, 1))};
  q.uvMin = uvMin;
  q.uvMax = uvMax;
  return q;
}

// Stretches the middle of a bordered sprite and keeps its corners at their size, so rounded
// panels stay round at any size.
void AddNineSlice(const Mat4& world, const platform::Rect& rect, const platform::Sprite& sprite,
                  const QuadDraw& look, std::vector<QuadDraw>& out) {
  const Vec4 uv = sprite.uvRect();
  const Vec4 border = sprite.border;  // left, bottom, right, top in pixels
  const Vec2 pixels(sprite.rect().width, sprite.rect().height);
  // Corners shrink together when the rect is smaller than the borders.
  float fit = std::min({1.0f, rect.width / std::max(border.x + border.z, 1e-3f),
                        rect.height / std::max(border.y + border.w, 1e-3f)});
  // The four cuts across the rect bound three columns. With borders of 20 and 20 in a rect 30
  // wide, fit is 0.75: each border becomes 15 and the middle column has no width.
  const float xs[4] = {rect.x, rect.x + border.x * fit, rect.x + rect.width - border.z * fit,
                       rect.x + rect.width};
  const float ys[4] = {rect.y, rect.y + border.y * fit, rect.y + rect.height - border.w * fit,
                       rect.y + rect.height};
  // Texture cuts use the full borders, without fit, so a shrunken corner still shows its whole
  // picture. A 16 pixel border on a sprite 64 wide cuts a quarter of the way across its uv range.
  const float us[4] = {uv.x, uv.x + (uv.z - uv.x) * border.x / pixels.x,
                       uv.z - (uv.z - uv.x) * border.z / pixels.x, uv.z};
  const float vs[4] = {uv.y, uv.y + (uv.w - uv.y) * border.y / pixels.y,
                       uv.w - (uv.w - uv.y) * border.w / pixels.y, uv.w};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Columns or rows with no extent, as where a border is zero or the middle has vanished, send
      // no quad.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      QuadDraw q = LocalQuad(world, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                             {us[i + 1], vs[j + 1]});
      q.color = look.color;
      q.texture = look.texture;
      out.push_back(q);
    }
}

}  // namespace

void UiDrawing::AddImage(platform::Image& image, std::vector<QuadDraw>& out) const {
  const Color color = image.drawColor();
  if (color.a <= 0.0f) return;
  platform::RectTransform& rt = image.rectTransform();
  platform::Rect rect = rt.rect();
  const Mat4& world = rt.transform().localToWorldMatrix();
  const platform::Sprite* sprite = image.sprite.get();
  Vec4 uv = sprite ? sprite->uvRect() : Vec4(0, 0, 1, 1);

  QuadDraw look;
  look.color = color;
  if (sprite) look.texture = sprite->texture();
  if (image.material) look.color *= image.material->color();

  // A bordered Simple image is finished here; the fill and spotlight steps below do not reach it.
  if (sprite && image.type == ImageType::Simple && sprite->border != Vec4(0.0f)) {
    AddNineSlice(world, rect, *sprite, look, out);
    return;
  }
  Vec2 min = rect.min(), max = rect.max();
  if (image.type == ImageType::Filled && image.fillMethod != FillMethod::Radial360) {
    float f = image.fillAmount();
    if (f <= 0.0f) return;
    // Cut the rect and the picture alike, so the picture is revealed, not squeezed.
    if (image.fillMethod == FillMethod::Horizontal) {
      // At a fill of 0.25, an image 200 wide keeps its left 50 units and the left quarter of its
      // uv range.
      max.x = min.x + (max.x - min.x) * f;
      uv.z = uv.x + (uv.z - uv.x) * f;
    } else {
      max.y = min.y + (max.y - min.y) * f;
      uv.w = uv.y + (uv.w - uv.y) * f;
    }
  }
  QuadDraw q = LocalQuad(world, min, max, {uv.x, uv.y}, {uv.z, uv.w});
  q.color = look.color;
  q.texture = look.texture;
  // A radial fill cannot be cut as a rectangle, so the whole quad is kept and the amount travels
  // in params.x.
  if (image.type == ImageType::Filled && image.fillMethod == FillMethod::Radial360) {
    q.effect = QuadEffect::RadialFill;
    q.params.x = image.fillAmount();
  }
  // This comes after the radial case on purpose of order: a spotlight material replaces both the
  // effect and the params set there.
  if (image.material && image.material->shader() == platform::ShaderKind::UiSpotlight) {
    Vec4 spot = image.material->GetVector("_ScreenCoord");
    q.effect = QuadEffect::Spot;
    q.params = Vec4(spot.x, spot.y,
                    image.material->HasProperty("_Radius") ? image.material->GetFloat("_Radius")
                                                           : kDefaultSpotRadius,
                    0.0f);
  }
  out.push_back(q);
}

void UiDrawing::AddText(platform::Text& text, std::vector<QuadDraw>& out) const {
  const Color color = text.drawColor();
  if (color.a <= 0.0f || text.text().empty()) return;
  platform::RectTransform& rt = text.rectTransform();
  const platform::Rect rect = rt.rect();
  LabelLook look{text.fontSize, color, text.alignment, text.material};
  TextLayout layout = LayoutText(font_, text.lines(), look, rect.size());
  // LayoutText centres its result on the origin, while the rect's centre may lie elsewhere in
  // local space, so the glyphs are shifted there before the object's own transform applies.
  Mat4 world =
      rt.transform().localToWorldMatrix() * glm::translate(Mat4(1.0f), Vec3(rect.center(), 0.0f));
  for (const GlyphQuad& g : layout.quads) {
    QuadDraw q = LocalQuad(world, g.min, g.max, g.uvMin, g.uvMax);
    q.effect = QuadEffect::Text;
    q.color = g.color;
    q.color2 = g.outlineColor;
    q.params.x = g.outline;
    q.texture = fontTexture_;
    out.push_back(q);
  }
}

void UiDrawing::AddTree(platform::GameObject& root, std::vector<QuadDraw>& out) const {
  if (!root.activeInHierarchy()) return;
  for (const auto& component : root.components()) {
    // A disabled component drops its own graphic only; the children below are still visited,
    // unlike under an inactive object.
    if (component->IsDestroyed() || !component->enabled()) continue;
    if (auto* image = dynamic_cast<platform::Image*>(component.get()))
      AddImage(*image, out);
    else if (auto* text = dynamic_cast<platform::Text*>(component.get()))
      AddText(*text, out);
  }
  for (platform::Transform* child : root.transform().children())
    AddTree(child->gameObject(), out);
}

}  // namespace render
