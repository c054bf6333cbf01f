#pragma once

#include <memory>
#include <unordered_map>

#include "platform/engine.h"
#include "platform/mesh.h"
#include "platform/object.h"
#include "render/character_pose.h"
#include "render/draw_list.h"
#include "render/renderer.h"
#include "render/ui_drawing.h"

namespace platform {
class SkinnedMeshRenderer;
class SpriteRenderer;
class ParticleSystem;
class Animator;
class Component;
class MeshRenderer;
class Material;
}  // namespace platform

namespace render {

// Turns the engine's render model (camera, render settings, characters, mesh, skinned and sprite
// renderers, particles, labels, screen overlays) into the DrawList of one frame. Needs no GPU, so
// what a frame shows can be checked anywhere.
class SceneRenderer {
 public:
  SceneRenderer(const FontAtlas& font, std::shared_ptr<const platform::Texture> fontTexture)
      : ui_(font, std::move(fontTexture)) {}
  explicit SceneRenderer(const Renderer& gpu) : SceneRenderer(gpu.font(), gpu.fontTexture()) {}

  const DrawList& Collect(platform::Engine& engine, int width, int height);
  // Makes now the pictures a frame of the scene as it stands would show that are still to be
  // painted (see platform::Texture::Painted): the start paints them while the GPU builds the
  // shaders, so the first frame finds them made instead of painting them itself.
  void PaintShown(platform::Engine& engine, int width, int height);
  // Collects and draws the frame; see Renderer::Render for `sceneScale`.
  void Draw(platform::Engine& engine, Renderer& gpu, int width, int height,
            float sceneScale = 1.0f) {
    gpu.Render(Collect(engine, width, height), width, height, sceneScale);
  }

 private:
  void CollectView(int width, int height);
  void CollectRenderers();
  void AddMesh(platform::MeshRenderer& renderer);
  void AddSkinned(platform::SkinnedMeshRenderer& renderer);
  void AddSprite(platform::SpriteRenderer& renderer);
  void AddParticles(platform::ParticleSystem& particles);
  void CollectCharacters();
  void CollectMasks();
  // The renderer's world matrix with its character's pose (if it belongs to one) applied.
  Mat4 PosedModel(const platform::Component& renderer) const;
  void CollectLabels(platform::Scene& scene);
  void CollectOverlay();
  void PruneBaked();
  // The mesh's own box, measured once per mesh.
  const Bounds& LocalBox(const std::shared_ptr<const platform::Mesh>& mesh);

  struct Baked {
    platform::Ref<platform::SkinnedMeshRenderer> owner;
    std::shared_ptr<platform::Mesh> mesh;
  };

  UiDrawing ui_;
  DrawList list_;
  std::unordered_map<const void*, Baked> baked_;
  std::unordered_map<const platform::Animator*, CharacterPose> poses_;
  struct MeshExtent {
    std::weak_ptr<const platform::Mesh> mesh;
    Bounds box;
  };
  std::unordered_map<const void*, MeshExtent> extents_;
};

// Mesh draw settings for a material: lighting, blending and the tint with "_Transparent" applied.
MeshDraw MeshDrawFor(const platform::Material* material);

}  // namespace render
