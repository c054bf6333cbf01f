#pragma once

#include <memory>
#include <string>

#include "platform/collider.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/mesh.h"
#include "platform/scene.h"
#include "platform/ui/rect_transform.h"

// Small helpers the level's builders share.
namespace market::level {

// A new object under `parent` (or at the root) at a local position.
platform::GameObject& Create(platform::Scene& scene, std::string name,
                             platform::GameObject* parent = nullptr,
                             platform::Vec3 localPosition = platform::Vec3(0.0f));

std::shared_ptr<platform::Mesh> Share(platform::Mesh mesh);

// A box collider in the object's own space.
platform::BoxCollider& Volume(platform::GameObject& object, platform::Vec3 center,
                              platform::Vec3 size, bool trigger);

// An overlay rect anchored at one point of its parent.
platform::RectTransform& Rect(platform::GameObject& object, platform::Vec2 anchor,
                              platform::Vec2 position, platform::Vec2 size);

}  // namespace market::level
