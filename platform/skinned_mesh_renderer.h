#pragma once

#include <memory>
#include <vector>

#include "platform/game_object.h"
#include "platform/mesh.h"
#include "platform/renderer.h"

namespace platform {

// Draws a mesh deformed by blend shapes and a skeleton. Bones are scene objects named by the
// mesh's bone indices; a character's clothing copies the body's bone list (and root bone), so the
// pieces follow the very same bone objects.
class SkinnedMeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  std::vector<Ref<GameObject>> bones;
  Ref<GameObject> rootBone;

  int blendShapeCount() const { return sharedMesh ? sharedMesh->blendShapeCount() : 0; }
  // Weight 100 applies a shape's full offset. Weights are not clamped: the market's left wing is
  // driven up to 180. An index the mesh does not have, or a weight that is not a number, is
  // logged and ignored.
  void SetBlendShapeWeight(int index, float weight);
  // 0 for shapes never set and for indexes the mesh does not have.
  float GetBlendShapeWeight(int index) const;

  // Per mesh bone: mesh space at bind time to this renderer's local space now. A bone that is
  // missing or destroyed keeps its vertices where the bind pose put them.
  void ComputeSkinMatrices(std::vector<Mat4>& out) const;
  // The mesh as it looks now (shapes blended, then skinned), in this renderer's local space: plain
  // geometry without shapes or bones.
  void BakeMesh(Mesh& out) const;

 private:
  std::vector<float> weights_;
};

}  // namespace platform
