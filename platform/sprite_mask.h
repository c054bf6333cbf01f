#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/sprite.h"

namespace platform {

// A stencil shape in world space: the opaque pixels of its sprite (alpha above alphaCutoff), laid
// out like a SpriteRenderer's picture, decide where masked sprites are visible.
class SpriteMask : public Component {
 public:
  std::shared_ptr<const Sprite> sprite;
  float alphaCutoff = 0.2f;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
