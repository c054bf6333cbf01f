#include "render/scene_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera.h"
#include "platform/enabled_components.h"
#include "platform/game_object.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/render_settings.h"
#include "platform/skinned_mesh_renderer.h"
#include "platform/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace render {

using platform::ShaderKind;

namespace {

constexpr float kShadowRadius = 0.55f;
constexpr float kShadowLift = 0.02f;  // above the floor, so the shadow never flickers into it

std::array<Vec3, 4> PlaneCorners(const Mat4& world, Vec2 min, Vec2 max) {
  return {Vec3(world * Vec4(min.x, min.y, 0, 1)), Vec3(world * Vec4(max.x, min.y, 0, 1)),
          Vec3(world * Vec4(max.x, max.y, 0, 1)), Vec3(world * Vec4(min.x, max.y, 0, 1))};
}

}  // namespace

MeshDraw MeshDrawFor(const platform::Material* material) {
  MeshDraw draw;
  if (!material) return draw;
  draw.color = material->color();
  switch (material->shader()) {
    case ShaderKind::Unlit:
    case ShaderKind::Ui:
    case ShaderKind::Sprite:
    case ShaderKind::Particle:
    case ShaderKind::Text:
      draw.lit = false;
      break;
    case ShaderKind::Transparent:
      if (material->HasProperty("_Transparent"))
        draw.color.a *= std::clamp(material->GetFloat("_Transparent"), 0.0f, 1.0f);
      break;
    default:
      break;
  }
  draw.transparent = material->isTransparent() || draw.color.a < 1.0f;
  return draw;
}

void SceneRenderer::Draw(platform::Engine& engine, int width, int height) {
  list_.Clear();
  CollectView(width, height);
  CollectRenderers();
  CollectLabels(engine.scene());
  CollectOverlay();
  PruneBaked();
  gpu_.Render(list_, width, height);
}

void SceneRenderer::CollectView(int width, int height) {
  const platform::RenderSettings& settings = platform::RenderSettings::Current();
  Lighting& light = list_.lighting;
  light.direction = settings.lightDirection;
  light.light = settings.lightColor * settings.lightIntensity;
  light.ambientSky = settings.ambientLight;
  light.ambientGround = settings.ambientLight * 0.7f;

  platform::Camera* camera = platform::Camera::main();
  if (camera) {
    list_.view = camera->viewMatrix();
    list_.projection = camera->projectionMatrix();
    list_.cameraPosition = camera->transform().position();
    list_.sky.top = list_.sky.horizon = list_.sky.ground = camera->backgroundColor;
  } else {
    list_.view = Mat4(1.0f);
    list_.projection = glm::perspective(
        glm::radians(60.0f), static_cast<float>(width) / std::max(height, 1), 0.3f, 1000.0f);
  }
  if (const auto& sky = settings.skybox; sky && sky->shader() == ShaderKind::Sky) {
    list_.sky.top = sky->GetColor("_SkyColor");
    list_.sky.horizon = sky->GetColor("_HorizonColor");
    list_.sky.ground = sky->GetColor("_GroundColor");
  }
}

void SceneRenderer::CollectRenderers() {
  shadowedSkeletons_.clear();
  for (const auto& ref : platform::EnabledComponents<platform::Renderer>::Current().Snapshot()) {
    platform::Renderer* renderer = ref.Get();
    if (!renderer || !renderer->isActiveAndEnabled()) continue;
    if (auto* mesh = dynamic_cast<platform::MeshRenderer*>(renderer))
      AddMesh(*mesh);
    else if (auto* skinned = dynamic_cast<platform::SkinnedMeshRenderer*>(renderer))
      AddSkinned(*skinned);
    else if (auto* sprite = dynamic_cast<platform::SpriteRenderer*>(renderer))
      AddSprite(*sprite);
  }
}

void SceneRenderer::AddMesh(platform::MeshRenderer& renderer) {
  if (!renderer.mesh) return;
  MeshDraw draw = MeshDrawFor(renderer.sharedMaterial().get());
  draw.mesh = renderer.mesh;
  draw.model = renderer.transform().localToWorldMatrix();
  list_.meshes.push_back(std::move(draw));
}

void SceneRenderer::AddSkinned(platform::SkinnedMeshRenderer& renderer) {
  if (!renderer.sharedMesh) return;
  Baked& baked = baked_[&renderer];
  if (baked.owner.Get() != &renderer || !baked.mesh) {
    baked.owner = platform::Ref<platform::SkinnedMeshRenderer>(renderer);
    baked.mesh = std::make_shared<platform::Mesh>();
  }
  renderer.BakeMesh(*baked.mesh);
  MeshDraw draw = MeshDrawFor(renderer.sharedMaterial().get());
  draw.mesh = baked.mesh;
  draw.dynamic = true;
  draw.model = renderer.transform().localToWorldMatrix();
  list_.meshes.push_back(std::move(draw));
  if (renderer.castShadows) AddShadow(renderer);
}

// One soft shadow per character: body and clothing share a root bone, so they share a shadow.
void SceneRenderer::AddShadow(const platform::SkinnedMeshRenderer& renderer) {
  const platform::GameObject* root = renderer.rootBone.Get();
  if (!root) return;
  if (shadowedSkeletons_[root]) return;
  shadowedSkeletons_[root] = true;
  Vec3 feet = root->transform().position();
  feet.y = renderer.transform().position().y + kShadowLift;
  float size = kShadowRadius * std::max(root->transform().lossyScale().x, 0.1f);
  QuadDraw q;
  q.corners = {feet + Vec3(-size, 0, -size), feet + Vec3(size, 0, -size),
               feet + Vec3(size, 0, size), feet + Vec3(-size, 0, size)};
  q.effect = QuadEffect::Blob;
  q.color = Color(0.1f, 0.12f, 0.2f, 0.35f);
  list_.worldQuads.push_back(q);
}

void SceneRenderer::AddSprite(platform::SpriteRenderer& renderer) {
  if (!renderer.sprite) return;
  const platform::Sprite& sprite = *renderer.sprite;
  const platform::Material* material = renderer.sharedMaterial().get();
  Vec2 size = sprite.size();
  Vec2 min = -sprite.pivot() * size;
  QuadDraw q;
  q.corners = PlaneCorners(renderer.transform().localToWorldMatrix(), min, min + size);
  Vec4 uv = sprite.uvRect();
  q.uvMin = {renderer.flipX ? uv.z : uv.x, renderer.flipY ? uv.w : uv.y};
  q.uvMax = {renderer.flipX ? uv.x : uv.z, renderer.flipY ? uv.y : uv.w};
  q.texture = sprite.texture();
  q.color = renderer.color * (material ? material->color() : Color(1.0f));
  if (material && material->shader() == ShaderKind::RadialFill) {
    q.effect = QuadEffect::RadialFill;
    q.params.x = material->GetFloat("_Fill");
  }
  if (q.color.a > 0.0f) list_.worldQuads.push_back(q);
}

// Labels and pictures standing in the scene: UI graphics with no screen canvas above them.
void SceneRenderer::CollectLabels(platform::Scene& scene) {
  for (platform::Transform* root : scene.roots()) {
    if (!root->gameObject().activeInHierarchy()) continue;
    for (platform::Graphic* graphic :
         root->gameObject().GetComponentsInChildren<platform::Graphic>()) {
      if (!graphic->enabled() || graphic->gameObject().GetComponentInParent<platform::Canvas>())
        continue;
      if (auto* image = dynamic_cast<platform::Image*>(graphic))
        ui_.AddImage(*image, list_.worldQuads);
      else if (auto* text = dynamic_cast<platform::Text*>(graphic))
        ui_.AddText(*text, list_.worldQuads);
    }
  }
}

void SceneRenderer::CollectOverlay() {
  for (platform::Canvas* canvas : platform::UISystem::Current().canvases())
    if (canvas->isActiveAndEnabled()) ui_.AddTree(canvas->gameObject(), list_.overlay);
}

void SceneRenderer::PruneBaked() {
  std::erase_if(baked_, [](const auto& entry) { return !entry.second.owner; });
}

}  // namespace render
