#pragma once

#include <memory>
#include <string>

#include "platform/math.h"
#include "platform/texture.h"

namespace platform {

// Pixel rectangle inside a texture, origin bottom left.
struct TextureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A picture cut from a texture: what images, world-space sprites, masks and particles show.
// Shared read-only by everyone who shows it.
class Sprite {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100.0f;

  // The whole texture, pivot at its centre.
  Sprite(std::string name, std::shared_ptr<const Texture> texture);
  // A part of the texture (clipped to it); pivot as a fraction of the rectangle.
  Sprite(std::string name, std::shared_ptr<const Texture> texture, TextureRect rect,
         Vec2 pivot = Vec2(0.5f), float pixelsPerUnit = kDefaultPixelsPerUnit);

  const std::string& name() const { return name_; }
  const std::shared_ptr<const Texture>& texture() const { return texture_; }
  const TextureRect& rect() const { return rect_; }
  Vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }

  // Size in world units at scale 1: the rectangle's pixels ÷ pixelsPerUnit.
  Vec2 size() const;
  // Texture coordinates of the rectangle: (u0, v0) bottom left, (u1, v1) top right.
  Vec4 uvRect() const;

  // Nine-slice borders in pixels (left, bottom, right, top) for stretched panels; zero = none.
  Vec4 border{0.0f};

 private:
  std::string name_;
  std::shared_ptr<const Texture> texture_;
  TextureRect rect_;
  Vec2 pivot_;
  float pixelsPerUnit_;
};

}  // namespace platform
