/*
 * Makes a clothing mesh follow a body by giving it the body's bones and root bone.
 */
#include "customers/cloth.h"

#include "platform/game_object.h"

namespace market {

void Cloth::Init(const platform::SkinnedMeshRenderer& body) {
  auto* mesh = gameObject().GetComponent<platform::SkinnedMeshRenderer>();
  if (!mesh) return;
  mesh->bones = body.bones;
  mesh->rootBone = body.rootBone;
}

void Cloth::Start() {
  if (target) Init(*target);
}

}  // namespace market
