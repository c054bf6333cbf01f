/*
 * Ties a pixel rectangle to a texture and derives world size and texture coordinates from it. The
 * constructor fits the rectangle to the texture and replaces an unusable scale, so size() can
 * divide without a check.
 */
#include "platform/sprite.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace platform {
namespace {

TextureRect ClipToTexture(TextureRect rect, const Texture& texture) {
  TextureRect out;
  out.x = std::clamp(rect.x, 0, texture.width());
  out.y = std::clamp(rect.y, 0, texture.height());
  // Limited to what is left after x: in a texture 100 pixels wide, x = 90 with width 30 keeps 10.
  out.width = std::clamp(rect.width, 0, texture.width() - out.x);
  out.height = std::clamp(rect.height, 0, texture.height() - out.y);
  return out;
}

float CheckedPixelsPerUnit(float ppu, const std::string& name) {
  if (std::isfinite(ppu) && ppu > 0.0f) return ppu;
  Log::Error("Sprite \"" + name + "\" has pixels per unit " + std::to_string(ppu) + "; using " +
             std::to_string(Sprite::kDefaultPixelsPerUnit));
  return Sprite::kDefaultPixelsPerUnit;
}

}  // namespace

// The texture is copied, not moved, because the rectangle in the same argument list still reads
// it.
Sprite::Sprite(std::string name, std::shared_ptr<const Texture> texture)
    : Sprite(std::move(name), texture,
             TextureRect{0, 0, texture ? texture->width() : 0, texture ? texture->height() : 0}) {}

// Members are initialised in declaration order, so name_ and texture_ must stay declared before
// rect_ and pixelsPerUnit_, which read them after the parameters were moved from.
Sprite::Sprite(std::string name, std::shared_ptr<const Texture> texture, TextureRect rect,
               Vec2 pivot, float pixelsPerUnit)
    : name_(std::move(name)),
      texture_(std::move(texture)),
      rect_(texture_ ? ClipToTexture(rect, *texture_) : TextureRect{}),
      pivot_(pivot),
      pixelsPerUnit_(CheckedPixelsPerUnit(pixelsPerUnit, name_)) {
  if (!texture_) Log::Error("Sprite \"" + name_ + "\" has no texture");
}

Vec2 Sprite::size() const {
  return Vec2(static_cast<float>(rect_.width), static_cast<float>(rect_.height)) / pixelsPerUnit_;
}

Vec4 Sprite::uvRect() const {
  if (!texture_) return Vec4(0.0f, 0.0f, 1.0f, 1.0f);
  const float w = static_cast<float>(texture_->width());
  const float h = static_cast<float>(texture_->height());
  return Vec4(rect_.x / w, rect_.y / h, (rect_.x + rect_.width) / w, (rect_.y + rect_.height) / h);
}

}  // namespace platform
