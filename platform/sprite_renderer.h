#pragma once

#include <memory>

#include "platform/renderer.h"
#include "platform/sprite.h"

namespace platform {

// How a sprite relates to sprite masks: a screen cover that is drawn only outside a hole uses
// VisibleOutsideMask.
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// A world-space picture in its object's x-y plane, placed by the sprite's pivot. Both sides are
// drawn; it reads normally to a viewer looking along the object's +z. It turns only with its
// transform (billboards turn the object).
class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() { castShadows = receiveShadows = false; }

  std::shared_ptr<const Sprite> sprite;
  Color color{1.0f};
  bool flipX = false;
  bool flipY = false;
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

  // Width and height in local units: the sprite's size, or zero without a sprite.
  Vec2 size() const { return sprite ? sprite->size() : Vec2(0.0f); }

  ShaderKind defaultShader() const override { return ShaderKind::Sprite; }
};

}  // namespace platform
