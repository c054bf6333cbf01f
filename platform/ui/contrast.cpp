#include "platform/ui/contrast.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

float Linear(float channel) {
  return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

// Where a point of the rect falls in the sprite's pixels along one axis, the nine-slice way:
// borders keep their size (shrunk together when the rect is smaller), the middle stretches.
float SpritePixel(float at, float size, float low, float high, float pixels) {
  const float fit = std::min(1.0f, size / std::max(low + high, 1e-3f));
  if (at < low * fit) return at / fit;
  if (at > size - high * fit) return pixels - (size - at) / fit;
  const float middle = std::max(size - (low + high) * fit, 1e-3f);
  return low + (at - low * fit) / middle * (pixels - low - high);
}

// The image's colour at a screen pixel inside its rect, sprite included.
Color ImageColorAt(const Image& image, Vec2 pixel) {
  Color color = image.drawColor();
  const Sprite* sprite = image.sprite.get();
  if (!sprite || !sprite->texture()) return color;
  const RectTransform& rt = *image.gameObject().GetComponent<RectTransform>();
  const Rect rect = rt.rect();
  const Vec2 local = Vec2(rt.transform().InverseTransformPoint(Vec3(pixel, 0.0f))) - rect.min();
  const TextureRect& area = sprite->rect();
  const Vec4 border = image.type == ImageType::Simple ? sprite->border : Vec4(0.0f);
  const float x = SpritePixel(local.x, rect.width, border.x, border.z, float(area.width));
  const float y = SpritePixel(local.y, rect.height, border.y, border.w, float(area.height));
  const Color texel =
      sprite->texture()->GetPixel(area.x + static_cast<int>(x), area.y + static_cast<int>(y));
  return color * texel;
}

bool ImageCovers(const Image& image, Vec2 pixel) {
  const RectTransform* rt = image.gameObject().GetComponent<RectTransform>();
  if (!rt || !rt->ContainsScreenPoint(pixel)) return false;
  if (image.type != ImageType::Filled || image.fillMethod == FillMethod::Radial360) return true;
  const Rect rect = rt->rect();
  const Vec2 local = Vec2(rt->transform().InverseTransformPoint(Vec3(pixel, 0.0f))) - rect.min();
  return image.fillMethod == FillMethod::Horizontal ? local.x <= rect.width * image.fillAmount()
                                                    : local.y <= rect.height * image.fillAmount();
}

struct Blend {
  Vec3 rgb{0.0f};
  float coverage = 0.0f;
};

// Walks in drawing order (an object's graphics, then its children); true once `until` is reached.
bool Composite(GameObject& object, const Graphic& until, Vec2 pixel, Blend& blend) {
  if (!object.activeInHierarchy()) return false;
  for (const auto& component : object.components()) {
    if (component.get() == &until) return true;
    if (component->IsDestroyed() || !component->enabled()) continue;
    const auto* image = dynamic_cast<const Image*>(component.get());
    if (!image || !ImageCovers(*image, pixel)) continue;
    const Color c = ImageColorAt(*image, pixel);
    blend.rgb = Vec3(c) * c.a + blend.rgb * (1.0f - c.a);
    blend.coverage = c.a + blend.coverage * (1.0f - c.a);
  }
  for (Transform* child : object.transform().children())
    if (Composite(child->gameObject(), until, pixel, blend)) return true;
  return false;
}

}  // namespace

float RelativeLuminance(Color color) {
  return 0.2126f * Linear(color.r) + 0.7152f * Linear(color.g) + 0.0722f * Linear(color.b);
}

float ContrastRatio(Color a, Color b) {
  const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::optional<Color> BackdropAt(GameObject& root, const Graphic& graphic, Vec2 pixel) {
  Blend blend;
  Composite(root, graphic, pixel, blend);
  // Anything the world could still tint by more than a hair is not a known colour.
  if (blend.coverage < 0.98f) return std::nullopt;
  return Color(blend.rgb / blend.coverage, 1.0f);
}

}  // namespace platform
