/*
 * Building blocks for putting scenes together in code: each makes or dresses one object and hands
 * back what the caller may want to adjust further. Create lies under the widget, host and label
 * helpers, and the mesh helpers end in ShowShared, which adds the renderer. They keep no state of
 * their own; the scene and the shared pointers hold the results.
 */
#include "content/level_building.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/mesh_renderer.h"
#include "platform/ui/fit_in_parent.h"
#include "player/billboard.h"

namespace market::level {

// Without a parent the object lands at the top of the scene, and its local position is then its
// world position.
platform::GameObject& Create(platform::Scene& scene, std::string name, platform::GameObject* parent,
                             platform::Vec3 localPosition) {
  platform::GameObject& object =
      scene.Create(std::move(name), parent ? &parent->transform() : nullptr);
  object.transform().SetLocalPosition(localPosition);
  return object;
}

// Moves the mesh into shared ownership, so many renderers can draw one copy, as the parking bays
// do with their lines. A later change to it shows on all of them.
std::shared_ptr<platform::Mesh> Share(platform::Mesh mesh) {
  return std::make_shared<platform::Mesh>(std::move(mesh));
}

// A pure translation for placing parts in a mesh. Applying glm::rotate to it turns the part about
// its own origin before moving it, as the car wheels need.
platform::Mat4 At(platform::Vec3 position) {
  return glm::translate(platform::Mat4(1.0f), position);
}

namespace {

void ShowShared(platform::GameObject& object, std::shared_ptr<platform::Mesh> mesh,
                std::shared_ptr<platform::Material> material) {
  auto& renderer = object.AddComponent<platform::MeshRenderer>();
  renderer.mesh = std::move(mesh);
  // A null material leaves the renderer with the one it started with.
  if (material) renderer.SetSharedMaterial(std::move(material));
}

}  // namespace

void Show(platform::GameObject& object, platform::Mesh mesh,
          std::shared_ptr<platform::Material> material) {
  ShowShared(object, Share(std::move(mesh)), std::move(material));
}

void ShowLit(platform::GameObject& object, std::shared_ptr<platform::Mesh> mesh,
             platform::Color tint) {
  // A new material per call keeps the tint to this object, even when its mesh is shared with
  // others.
  auto material = std::make_shared<platform::Material>(object.name, platform::ShaderKind::Lit);
  material->SetColor(tint);
  ShowShared(object, std::move(mesh), std::move(material));
}

void ShowLit(platform::GameObject& object, platform::Mesh mesh, platform::Color tint) {
  ShowLit(object, Share(std::move(mesh)), tint);
}

platform::BoxCollider& Volume(platform::GameObject& object, platform::Vec3 center,
                              platform::Vec3 size, bool trigger) {
  auto& box = object.AddComponent<platform::BoxCollider>();
  box.center = center;
  box.size = size;
  box.isTrigger = trigger;
  return box;
}

// Both anchors sit on one point, so the size delta is the full size: 200 by 80 stays 200 by 80
// however large the parent is. The position is an offset from that anchor.
platform::RectTransform& Rect(platform::GameObject& object, platform::Vec2 anchor,
                              platform::Vec2 position, platform::Vec2 size) {
  auto& rect = platform::RectTransform::Of(object);
  rect.SetAnchors(anchor, anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

platform::GameObject& Widget(platform::Scene& scene, const char* name, platform::GameObject& parent,
                             platform::Vec2 anchor, platform::Vec2 at, platform::Vec2 size) {
  platform::GameObject& object = Create(scene, name, &parent);
  Rect(object, anchor, at, size);
  return object;
}

platform::Image& Picture(platform::GameObject& object,
                         std::shared_ptr<const platform::Sprite> sprite, Press press) {
  auto& image = object.AddComponent<platform::Image>();
  image.sprite = std::move(sprite);
  // An image that is no raycast target lets presses reach what lies behind it.
  if (press == Press::PassedThrough) image.raycastTarget = false;
  return image;
}

// With the anchors on opposite corners the size delta is added to the parent's size, so zero means
// an exact fit that follows the parent when it resizes.
platform::RectTransform& FillParent(platform::GameObject& object) {
  auto& rect = platform::RectTransform::Of(object);
  rect.SetAnchors(platform::Vec2(0.0f), platform::Vec2(1.0f));
  rect.SetSizeDelta(platform::Vec2(0.0f));
  return rect;
}

platform::GameObject& FitHost(platform::Scene& scene, const char* name,
                              platform::GameObject& parent, platform::Vec2 size, float margin) {
  platform::GameObject& host = Create(scene, name, &parent);
  // The host spans the whole parent; the wanted size and margin go to FitInParent instead of the
  // host's own rect.
  FillParent(host);
  auto& fit = host.AddComponent<platform::FitInParent>();
  fit.size = size;
  fit.margin = margin;
  return host;
}

// The string stays unset here; the caller fills it in through the returned text.
platform::Text& OverlayLabel(platform::Scene& scene, const char* name, platform::GameObject& parent,
                             platform::Vec2 anchor, platform::Vec2 position, platform::Vec2 size,
                             float fontSize) {
  platform::GameObject& object = Create(scene, name, &parent);
  Rect(object, anchor, position, size);
  auto& text = object.AddComponent<platform::Text>();
  text.fontSize = fontSize;
  return text;
}

void FaceCamera(platform::GameObject& object) {
  auto& billboard = object.AddComponent<Billboard>();
  // Facing the camera with +z would show the picture mirrored.
  billboard.space = {-1, -1, -1};
  billboard.alongView = true;
}

// Placed by a 3D position under its parent, with no rect set up, unlike OverlayLabel. It turns to
// the camera and takes the world label material in place of the text's default.
platform::Text& WorldLabel(platform::Scene& scene, const char* name, platform::GameObject& parent,
                           platform::Vec3 at, float fontSize) {
  platform::GameObject& object = Create(scene, name, &parent, at);
  FaceCamera(object);
  auto& text = object.AddComponent<platform::Text>();
  text.fontSize = fontSize;
  text.material = kWorldLabelMaterial;
  return text;
}

}  // namespace market::level
