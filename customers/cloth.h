#pragma once

#include "platform/component.h"
#include "platform/object.h"
#include "platform/skinned_mesh_renderer.h"

namespace market {

// A clothing piece with its own skinned mesh that moves with a character's body: it borrows the
// body's skeleton.
class Cloth : public platform::Component {
 public:
  // The body to bind to at start; may be empty (Wear binds the pieces it puts on).
  platform::Ref<platform::SkinnedMeshRenderer> target;

  void Init(const platform::SkinnedMeshRenderer& body);
  void Start() override;
};

}  // namespace market
