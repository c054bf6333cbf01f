/*
 * Stores blend shape weights and turns the shared mesh into its current deformed geometry.
 * BakeMesh blends the shapes first, then takes one matrix per bind pose from ComputeSkinMatrices
 * and moves each vertex by its weighted mix, so skinning acts on positions that are already
 * blended.
 */
#include "platform/skinned_mesh_renderer.h"

#include <cmath>
#include <string>

#include "platform/log.h"

namespace platform {

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  if (index < 0 || index >= blendShapeCount()) {
    Log::Error("Blend shape " + std::to_string(index) + " does not exist on \"" +
               gameObject().name + "\" (" + std::to_string(blendShapeCount()) + " shapes)");
    return;
  }
  if (!std::isfinite(weight)) {
    Log::Error("Blend shape " + std::to_string(index) + " on \"" + gameObject().name +
               "\" ignored a weight that is not a number");
    return;
  }
  // The list grows just far enough for the index: setting shape 3 first makes four entries, the
  // first three zero. The getter therefore checks the list's size as well as the shape count.
  if (weights_.size() <= static_cast<std::size_t>(index)) weights_.resize(index + 1, 0.0f);
  weights_[index] = weight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  if (index < 0 || index >= blendShapeCount()) return 0.0f;
  return static_cast<std::size_t>(index) < weights_.size() ? weights_[index] : 0.0f;
}

void SkinnedMeshRenderer::ComputeSkinMatrices(std::vector<Mat4>& out) const {
  out.assign(sharedMesh ? sharedMesh->bindPoses.size() : 0, Mat4(1.0f));
  const Mat4 worldToLocal = transform().worldToLocalMatrix();
  for (std::size_t i = 0; i < out.size() && i < bones.size(); ++i) {
    if (GameObject* bone = bones[i].Get()) {
      // Read from right to left: mesh space to the bone's space at bind time, out to the world
      // with the bone's present pose, then into this renderer's space.
      out[i] = worldToLocal * bone->transform().localToWorldMatrix() * sharedMesh->bindPoses[i];
    }
  }
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
  // Assignments reuse out's storage, so baking every frame allocates only the first time.
  static const Mesh kEmpty;
  const Mesh& mesh = sharedMesh ? *sharedMesh : kEmpty;
  out.name = mesh.name;
  out.colors = mesh.colors;
  out.uvs = mesh.uvs;
  out.indices = mesh.indices;
  out.blendShapes.clear();
  out.boneWeights.clear();
  out.bindPoses.clear();
  mesh.ApplyBlendShapes(weights_, out.positions, out.normals);
  // Without one weight entry per vertex the blended shape is the final result, and the loop below
  // could not index boneWeights by vertex.
  if (mesh.boneWeights.size() != out.positions.size()) return;

  std::vector<Mat4> skin;
  ComputeSkinMatrices(skin);
  for (std::size_t v = 0; v < out.positions.size(); ++v) {
    const BoneWeight& w = mesh.boneWeights[v];
    Mat4 blended(0.0f);
    for (int k = 0; k < 4; ++k) {
      if (w.weights[k] == 0.0f) continue;
      const int b = w.bones[k];
      // The weights are not normalised here: if they add up to 0.5, the vertex is pulled half way
      // to the local origin.
      blended += (b >= 0 && static_cast<std::size_t>(b) < skin.size() ? skin[b] : Mat4(1.0f)) *
                 w.weights[k];
    }
    out.positions[v] = Vec3(blended * Vec4(out.positions[v], 1.0f));
    if (v < out.normals.size()) {
      const Vec3 n = glm::mat3(blended) * out.normals[v];
      // A normal flattened to zero length has no direction to normalise, so the blended one is
      // kept.
      if (glm::length(n) > 0.0f) out.normals[v] = glm::normalize(n);
    }
  }
}

}  // namespace platform
