/*
 * Measures the live scene on demand and keeps nothing between calls: one walk over the objects
 * counts the active buyers, and the player's height comes from the main camera and screen size of
 * that moment.
 */
#include "app/lib/world_report.h"

#include <algorithm>
#include <limits>

#include "customers/buyer.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/mesh_renderer.h"
#include "platform/screen.h"

namespace market {

float PlayerShareOfScreenHeight(const platform::Scene& scene) {
  const platform::Camera* camera = platform::Camera::main();
  const platform::GameObject* player = scene.Find("Player");
  const auto* model = player ? player->GetComponentInChildren<platform::MeshRenderer>() : nullptr;
  if (!camera || !model || !model->mesh || platform::Screen::height() <= 0) return 0.0f;
  const platform::Mat4& world = model->transform().localToWorldMatrix();
  // The bounds start inverted, so a mesh without vertices leaves high below low and reads as 0.
  float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
  for (const platform::Vec3& vertex : model->mesh->positions) {
    const float y = camera->WorldToScreenPoint(platform::Vec3(world * platform::Vec4(vertex, 1))).y;
    low = std::min(low, y);
    high = std::max(high, y);
  }
  // The share is not clamped here: y from -100 to 1100 on a screen 1000 high gives 1.2.
  return high > low ? (high - low) / static_cast<float>(platform::Screen::height()) : 0.0f;
}

nlohmann::json WorldReport(const platform::Scene& scene) {
  int buyers = 0;
  scene.ForEachObject([&buyers](platform::GameObject& object) {
    buyers += object.activeInHierarchy() && object.GetComponent<Buyer>() ? 1 : 0;
  });
  return {{"playerHeightShare", PlayerShareOfScreenHeight(scene)}, {"buyers", buyers}};
}

}  // namespace market
