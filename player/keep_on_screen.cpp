#include "player/keep_on_screen.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/screen.h"

namespace market {

float SlideIntoView(float left, float right, float width) {
  const float room = 0.02f * width;
  if (right - left > width - 2.0f * room) return 0.5f * (width - left - right);
  if (left < room) return room - left;
  if (right > width - room) return width - room - right;
  return 0.0f;
}

void KeepOnScreen::Start() {
  rest_ = transform().localPosition();
}

void KeepOnScreen::LateUpdate() {
  platform::Transform& t = transform();
  if (slid_) t.SetLocalPosition(rest_);
  slid_ = false;
  const platform::Camera* camera = platform::Camera::main();
  if (!camera) return;
  const platform::Vec3 centre = t.position();
  const platform::Vec3 middle = camera->WorldToScreenPoint(centre);
  if (middle.z <= 0.0f) return;
  const platform::Vec3 across = camera->transform().right();
  const float width = static_cast<float>(platform::Screen::width());
  const float pixels =
      SlideIntoView(camera->WorldToScreenPoint(centre - across * halfWidth).x,
                    camera->WorldToScreenPoint(centre + across * halfWidth).x, width);
  if (pixels == 0.0f) return;
  const float metres = pixels * camera->ViewSizeAtDistance(middle.z).x / width;
  t.SetPosition(centre + across * std::clamp(metres, -reach, reach));
  slid_ = true;
}

}  // namespace market
