#pragma once

#include <memory>
#include <unordered_map>

#include "platform/engine.h"
#include "platform/mesh.h"
#include "platform/object.h"
#include "render/draw_list.h"
#include "render/renderer.h"
#include "render/ui_drawing.h"

namespace platform {
class SkinnedMeshRenderer;
class SpriteRenderer;
class MeshRenderer;
class Material;
}  // namespace platform

namespace render {

// Turns the engine's render model (camera, render settings, mesh, skinned and sprite renderers,
// screen overlays) into a DrawList each frame and hands it to the GPU renderer.
class SceneRenderer {
 public:
  explicit SceneRenderer(Renderer& gpu) : gpu_(gpu), ui_(gpu.font(), gpu.fontTexture()) {}

  void Draw(platform::Engine& engine, int width, int height);
  // The list of the last frame, for tests and tools.
  const DrawList& lastFrame() const { return list_; }

 private:
  void CollectView(int width, int height);
  void CollectRenderers();
  void AddMesh(platform::MeshRenderer& renderer);
  void AddSkinned(platform::SkinnedMeshRenderer& renderer);
  void AddSprite(platform::SpriteRenderer& renderer);
  void AddShadow(const platform::SkinnedMeshRenderer& renderer);
  void CollectLabels(platform::Scene& scene);
  void CollectOverlay();
  void PruneBaked();

  struct Baked {
    platform::Ref<platform::SkinnedMeshRenderer> owner;
    std::shared_ptr<platform::Mesh> mesh;
  };

  Renderer& gpu_;
  UiDrawing ui_;
  DrawList list_;
  std::unordered_map<const void*, Baked> baked_;
  std::unordered_map<const void*, bool> shadowedSkeletons_;
};

// Mesh draw settings for a material: lighting, blending and the tint with "_Transparent" applied.
MeshDraw MeshDrawFor(const platform::Material* material);

}  // namespace render
