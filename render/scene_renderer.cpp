/*
 * Turns the live scene into a DrawList, the plain list of meshes, quads, lighting and camera that
 * the GPU side draws. Collect rebuilds that list in a fixed order. The view comes first because
 * particles turn toward it, and characters come before renderers because meshes and sprites read
 * the poses worked out there. Skinned meshes are baked on the CPU, and their meshes and the boxes
 * of static ones are kept between frames, then pruned at the end once their owners are gone.
 */
#include "render/scene_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/enabled_components.h"
#include "platform/game_object.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_system.h"
#include "platform/render_settings.h"
#include "platform/skinned_mesh_renderer.h"
#include "platform/sprite_mask.h"
#include "platform/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace render {

using platform::ShaderKind;

namespace {

// Half the side of the blob's square at scale 1, so the quad is 1.1 units wide.
constexpr float kShadowRadius = 0.55f;
// Above the market's floor slab too, which the characters' feet sink into slightly.
constexpr float kShadowLift = 0.1f;

// Corners run around the rectangle from min, in the order the particle quads use too, so uvMin
// belongs to the first corner and uvMax to the third.
std::array<Vec3, 4> PlaneCorners(const Mat4& world, Vec2 min, Vec2 max) {
  return {Vec3(world * Vec4(min.x, min.y, 0, 1)), Vec3(world * Vec4(max.x, min.y, 0, 1)),
          Vec3(world * Vec4(max.x, max.y, 0, 1)), Vec3(world * Vec4(min.x, max.y, 0, 1))};
}

// See-through and unlit things (fading walls, glows) leave no shadow.
bool CastsShadow(const platform::Renderer& renderer, const MeshDraw& draw) {
  // Reads the draw's lit and transparent flags, so the draw must already have come out of
  // MeshDrawFor.
  return renderer.castShadows && draw.lit && !draw.transparent;
}

// Lower than this (floors, pads, the ground, notes lying about) a shadow would only cover the
// thing itself, and drawing it would still cost a pass over its whole area.
constexpr float kMinCasterHeight = 0.15f;

}  // namespace

// A null material leaves the draw at its defaults.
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
      // The fade multiplies the color's own alpha: 0.8 with a fade of 0.5 gives 0.4. The clamp
      // keeps a value above 1 from making the mesh more solid than its color.
      if (material->HasProperty("_Transparent"))
        draw.color.a *= std::clamp(material->GetFloat("_Transparent"), 0.0f, 1.0f);
      break;
    default:
      break;
  }
  // Decided after the switch so that a fade counts: any alpha below 1 sends the mesh to the
  // blended pass, whatever its shader.
  draw.transparent = material->isTransparent() || draw.color.a < 1.0f;
  return draw;
}

// The returned list is a member that the next Collect, or PaintShown, clears and refills, so
// callers must be done with the reference by then.
const DrawList& SceneRenderer::Collect(platform::Engine& engine, int width, int height) {
  list_.Clear();
  CollectView(width, height);
  CollectCharacters();
  CollectRenderers();
  CollectMasks();
  CollectLabels(engine.scene());
  CollectOverlay();
  PruneBaked();
  return list_;
}

void SceneRenderer::PaintShown(platform::Engine& engine, int width, int height) {
  const DrawList& list = Collect(engine, width, height);
  // The pixels are dropped; the call is made for its effect on the texture. A texture shared by
  // several quads is asked once for each.
  for (const auto* quads : {&list.worldQuads, &list.masks, &list.overlay})
    for (const QuadDraw& quad : *quads)
      if (quad.texture) (void)quad.texture->pixels();
}

void SceneRenderer::CollectView(int width, int height) {
  const platform::RenderSettings& settings = platform::RenderSettings::Current();
  Lighting& light = list_.lighting;
  light.direction = settings.lightDirection;
  light.light = settings.lightColor * settings.lightIntensity;
  light.ambientSky = settings.ambientLight;
  light.ambientGround = settings.ambientLight * 0.7f;
  // A strength of 0.5 gives an alpha of 0.22, and anything above 1 stays at 0.44.
  light.shadow.a = 0.44f * std::clamp(settings.shadowStrength, 0.0f, 1.0f);

  // With a camera, the projection is its own; width and height matter only to the fallback below.
  platform::Camera* camera = platform::Camera::main();
  if (camera) {
    list_.view = camera->viewMatrix();
    list_.projection = camera->projectionMatrix();
    list_.cameraPosition = camera->transform().position();
    list_.sky.top = list_.sky.horizon = list_.sky.ground = camera->backgroundColor;
  } else {
    // The fallback looks from the origin with a 60 degree field of view. A height of 0 counts as
    // 1, which avoids dividing by zero.
    list_.view = Mat4(1.0f);
    list_.projection = glm::perspective(
        glm::radians(60.0f), static_cast<float>(width) / std::max(height, 1), 0.3f, 1000.0f);
  }
  // Comes after the camera so that a sky material replaces the flat background color.
  if (const auto& sky = settings.skybox; sky && sky->shader() == ShaderKind::Sky) {
    list_.sky.top = sky->GetColor("_SkyColor");
    list_.sky.horizon = sky->GetColor("_HorizonColor");
    list_.sky.ground = sky->GetColor("_GroundColor");
  }
}

void SceneRenderer::CollectRenderers() {
  for (const auto& ref : platform::EnabledComponents<platform::Renderer>::Current().Snapshot()) {
    platform::Renderer* renderer = ref.Get();
    // A ref in the snapshot may no longer lead to a live renderer, so it is tested before use.
    if (!renderer || !renderer->isActiveAndEnabled()) continue;
    if (auto* mesh = dynamic_cast<platform::MeshRenderer*>(renderer))
      AddMesh(*mesh);
    else if (auto* skinned = dynamic_cast<platform::SkinnedMeshRenderer*>(renderer))
      AddSkinned(*skinned);
    else if (auto* sprite = dynamic_cast<platform::SpriteRenderer*>(renderer))
      AddSprite(*sprite);
    else if (auto* particles = dynamic_cast<platform::ParticleSystem*>(renderer))
      AddParticles(*particles);
  }
}

void SceneRenderer::AddMesh(platform::MeshRenderer& renderer) {
  if (!renderer.mesh) return;
  MeshDraw draw = MeshDrawFor(renderer.sharedMaterial().get());
  draw.mesh = renderer.mesh;
  draw.model = PosedModel(renderer);
  draw.bounds = Placed(LocalBox(renderer.mesh), draw.model);
  // The height is measured in world space after posing and scaling: a slab 0.1 high casts nothing,
  // but the same slab scaled to 0.2 does.
  draw.castsShadow =
      CastsShadow(renderer, draw) && draw.bounds.high.y - draw.bounds.low.y >= kMinCasterHeight;
  list_.meshes.push_back(std::move(draw));
}

void SceneRenderer::AddSkinned(platform::SkinnedMeshRenderer& renderer) {
  if (!renderer.sharedMesh) return;
  Baked& baked = baked_[&renderer];
  // The map is keyed by address, so a new renderer may sit where a destroyed one was. The owner
  // check then gives it a fresh mesh instead of the old one's.
  if (baked.owner.Get() != &renderer || !baked.mesh) {
    baked.owner = platform::Ref<platform::SkinnedMeshRenderer>(renderer);
    baked.mesh = std::make_shared<platform::Mesh>();
  }
  // Limbs swing only for the bake; the bones' own placement is the game's and stays as it was.
  const auto* animator = renderer.gameObject().GetComponentInParent<platform::Animator>();
  auto pose = animator ? poses_.find(animator) : poses_.end();
  std::vector<std::pair<platform::Transform*, platform::Quat>> rest;
  if (pose != poses_.end() && pose->second.swing != 0.0f) {
    for (const auto& bone : renderer.bones) {
      platform::GameObject* b = bone.Get();
      if (!b) continue;
      const platform::Quat swing = LimbSwing(b->name, pose->second.swing);
      if (swing == platform::kIdentityRotation) continue;
      // The rest rotation is saved before the swing is multiplied on its right, which turns the
      // limb about the bone's own axes.
      rest.emplace_back(&b->transform(), b->transform().localRotation());
      b->transform().SetLocalRotation(rest.back().second * swing);
    }
  }
  renderer.BakeMesh(*baked.mesh);
  // Must follow the bake, or the limbs would be baked unswung. Left out, each frame's swing would
  // pile onto the last.
  for (auto& [bone, rotation] : rest)
    bone->SetLocalRotation(rotation);
  MeshDraw draw = MeshDrawFor(renderer.sharedMaterial().get());
  // The mesh object is reused from frame to frame, so the next bake overwrites what this draw
  // shows.
  draw.mesh = baked.mesh;
  draw.dynamic = true;
  draw.model = PosedModel(renderer);
  // The bake moves the vertices every frame, so its box is measured afresh.
  draw.bounds = Placed(BoxAround(baked.mesh->positions), draw.model);
  draw.castsShadow = CastsShadow(renderer, draw);
  list_.meshes.push_back(std::move(draw));
}

// Poses this frame's characters and puts a soft shadow under each.
void SceneRenderer::CollectCharacters() {
  // Poses last one frame: an animator that was disabled or destroyed since then leaves no stale
  // entry behind, and its meshes fall back to their plain placement.
  poses_.clear();
  for (const auto& ref : platform::EnabledComponents<platform::Animator>::Current().Snapshot()) {
    const platform::Animator* animator = ref.Get();
    if (!animator || !animator->isActiveAndEnabled()) continue;
    poses_[animator] = PoseOf(*animator);
    const platform::Transform& t = animator->transform();
    const Vec3 feet = t.position() + Vec3(0.0f, kShadowLift, 0.0f);
    // Follows the character's x scale: 2 gives a half side of 1.1, while 0.1 or less gives 0.055,
    // so the blob never shrinks to nothing.
    const float size = kShadowRadius * std::max(t.lossyScale().x, 0.1f);
    QuadDraw q;
    // The square lies flat along the world's axes and ignores how the character is turned.
    q.corners = {feet + Vec3(-size, 0, -size), feet + Vec3(size, 0, -size),
                 feet + Vec3(size, 0, size), feet + Vec3(-size, 0, size)};
    q.effect = QuadEffect::Blob;
    q.color = Color(0.1f, 0.12f, 0.2f, 0.35f);
    list_.worldQuads.push_back(q);
  }
}

Mat4 SceneRenderer::PosedModel(const platform::Component& renderer) const {
  const Mat4& world = renderer.transform().localToWorldMatrix();
  const auto* animator = renderer.gameObject().GetComponentInParent<platform::Animator>();
  auto it = animator ? poses_.find(animator) : poses_.end();
  if (it == poses_.end()) return world;
  const platform::Transform& root = animator->transform();
  // Read from right to left: the mesh goes to the world, into the animator's space, gets the body
  // pose there, and returns to the world. A body lift of 0.2 under a root scaled by 2 therefore
  // raises the mesh by 0.4, and all parts of a character move as one.
  return root.localToWorldMatrix() * it->second.body * root.worldToLocalMatrix() * world;
}

void SceneRenderer::AddParticles(platform::ParticleSystem& system) {
  if (system.particles().empty()) return;
  // Particles face the camera: the view's right and up axes in world space.
  const Mat4 cameraWorld = glm::inverse(list_.view);
  // The first two columns of the camera's world matrix are its right and up axes; normalizing them
  // keeps any scale out of the particle's size.
  const Vec3 right = glm::normalize(Vec3(cameraWorld[0])),
             up = glm::normalize(Vec3(cameraWorld[1]));
  const platform::Material* material = system.sharedMaterial().get();
  const Color tint = material ? material->color() : Color(1.0f);
  const platform::Sprite* sprite = system.sprite.get();
  const Vec4 uv = sprite ? sprite->uvRect() : Vec4(0, 0, 1, 1);
  for (const platform::Particle& p : system.particles()) {
    const float half = system.SizeOf(p) * 0.5f;
    QuadDraw q;
    // A particle of size 0.4 has a half of 0.2, so its first corner lies 0.2 left of and 0.2 below
    // its center as the camera sees it.
    q.corners = {p.position - (right + up) * half, p.position + (right - up) * half,
                 p.position + (right + up) * half, p.position + (up - right) * half};
    q.color = system.ColorOf(p) * tint;
    q.uvMin = {uv.x, uv.y};
    q.uvMax = {uv.z, uv.w};
    if (sprite)
      q.texture = sprite->texture();
    else
      q.effect = QuadEffect::SoftDisc;
    if (q.color.a > 0.0f) list_.worldQuads.push_back(q);
  }
}

void SceneRenderer::AddSprite(platform::SpriteRenderer& renderer) {
  if (!renderer.sprite) return;
  const platform::Sprite& sprite = *renderer.sprite;
  const platform::Material* material = renderer.sharedMaterial().get();
  Vec2 size = sprite.size();
  // The pivot is a fraction of the size and lands on the object's origin: a 2 by 1 sprite with
  // pivot (0.5, 0) spans -1 to 1 across and 0 to 1 up.
  Vec2 min = -sprite.pivot() * size;
  QuadDraw q;
  q.corners = PlaneCorners(PosedModel(renderer), min, min + size);
  Vec4 uv = sprite.uvRect();
  // Flipping swaps the texture coordinates and leaves the corners alone, so a sprite with an
  // off-center pivot mirrors in place.
  q.uvMin = {renderer.flipX ? uv.z : uv.x, renderer.flipY ? uv.w : uv.y};
  q.uvMax = {renderer.flipX ? uv.x : uv.z, renderer.flipY ? uv.y : uv.w};
  q.texture = sprite.texture();
  q.color = renderer.color * (material ? material->color() : Color(1.0f));
  q.mask = renderer.maskInteraction == platform::SpriteMaskInteraction::VisibleInsideMask
               ? MaskMode::VisibleInside
           : renderer.maskInteraction == platform::SpriteMaskInteraction::VisibleOutsideMask
               ? MaskMode::VisibleOutside
               : MaskMode::None;
  if (material && material->shader() == ShaderKind::RadialFill) {
    q.effect = QuadEffect::RadialFill;
    q.params.x = material->GetFloat("_Fill");
  }
  // A fully faded sprite would cost a quad and show nothing.
  if (q.color.a > 0.0f) list_.worldQuads.push_back(q);
}

// Labels and pictures standing in the scene: UI graphics with no screen canvas above them.
void SceneRenderer::CollectLabels(platform::Scene& scene) {
  for (platform::Transform* root : scene.roots()) {
    // An inactive root hides its whole tree, so its children are not searched.
    if (!root->gameObject().activeInHierarchy()) continue;
    for (platform::Graphic* graphic :
         root->gameObject().GetComponentsInChildren<platform::Graphic>()) {
      // Graphics under a canvas belong to the overlay. This holds for a disabled canvas too, so
      // switching one off does not make its contents appear in the world.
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
  // The overlay is drawn in list order, so later canvases cover earlier ones.
  for (platform::Canvas* canvas : platform::UISystem::Current().canvases())
    if (canvas->isActiveAndEnabled()) ui_.AddTree(canvas->gameObject(), list_.overlay);
}

void SceneRenderer::CollectMasks() {
  for (const auto& ref : platform::EnabledComponents<platform::SpriteMask>::Current().Snapshot()) {
    const platform::SpriteMask* mask = ref.Get();
    if (!mask || !mask->isActiveAndEnabled() || !mask->sprite) continue;
    const platform::Sprite& sprite = *mask->sprite;
    const Vec2 size = sprite.size();
    const Vec2 min = -sprite.pivot() * size;
    QuadDraw q;
    // Uses the transform as it stands, without the body pose that sprites get.
    q.corners = PlaneCorners(mask->transform().localToWorldMatrix(), min, min + size);
    const Vec4 uv = sprite.uvRect();
    q.uvMin = {uv.x, uv.y};
    q.uvMax = {uv.z, uv.w};
    q.texture = sprite.texture();
    // The cutoff travels in params.w and stays above zero: 0 becomes 0.001, while 0.5 passes
    // unchanged.
    q.params.w = std::max(mask->alphaCutoff, 0.001f);
    list_.masks.push_back(q);
  }
}

void SceneRenderer::PruneBaked() {
  std::erase_if(baked_, [](const auto& entry) { return !entry.second.owner; });
  // The extents hold their meshes weakly, so caching a box does not keep a mesh alive.
  std::erase_if(extents_, [](const auto& entry) { return entry.second.mesh.expired(); });
}

// Each mesh is measured once and its box reused, which holds only while its positions stay
// unchanged. Baked meshes change each frame and so bypass this cache.
const Bounds& SceneRenderer::LocalBox(const std::shared_ptr<const platform::Mesh>& mesh) {
  MeshExtent& known = extents_[mesh.get()];
  // A new mesh made where a freed one was must be measured again.
  if (known.mesh.lock() != mesh) known = {mesh, BoxAround(mesh->positions)};
  return known.box;
}

}  // namespace render
