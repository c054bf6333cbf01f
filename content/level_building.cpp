#include "content/level_building.h"

namespace market::level {

platform::GameObject& Create(platform::Scene& scene, std::string name, platform::GameObject* parent,
                             platform::Vec3 localPosition) {
  platform::GameObject& object =
      scene.Create(std::move(name), parent ? &parent->transform() : nullptr);
  object.transform().SetLocalPosition(localPosition);
  return object;
}

std::shared_ptr<platform::Mesh> Share(platform::Mesh mesh) {
  return std::make_shared<platform::Mesh>(std::move(mesh));
}

platform::BoxCollider& Volume(platform::GameObject& object, platform::Vec3 center,
                              platform::Vec3 size, bool trigger) {
  auto& box = object.AddComponent<platform::BoxCollider>();
  box.center = center;
  box.size = size;
  box.isTrigger = trigger;
  return box;
}

platform::RectTransform& Rect(platform::GameObject& object, platform::Vec2 anchor,
                              platform::Vec2 position, platform::Vec2 size) {
  auto& rect = platform::RectTransform::Of(object);
  rect.SetAnchors(anchor, anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

}  // namespace market::level
