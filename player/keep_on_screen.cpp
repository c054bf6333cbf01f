#include "player/keep_on_screen.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/game_object.h"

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

// Worked in the camera's own axes rather than through its matrices: it runs every frame.
void KeepOnScreen::LateUpdate() {
  const platform::Camera* camera = platform::Camera::main();
  if (!camera) return;
  platform::Transform& t = transform();
  const platform::Transform* parent = t.parent();
  const platform::Vec3 place = parent ? parent->TransformPoint(rest_) : rest_;
  const platform::Transform& eye = camera->transform();
  const platform::Vec3 fromEye = place - eye.position();
  const float depth = glm::dot(fromEye, eye.forward());
  platform::Vec3 target = place;
  if (depth > 0.0f) {
    // The view's width at the label's depth, in world units, and where across it the label is.
    const float view = camera->ViewSizeAtDistance(depth).x;
    const float across = glm::dot(fromEye, eye.right()) + 0.5f * view;
    const float slide = SlideIntoView(across - halfWidth, across + halfWidth, view);
    target += eye.right() * std::clamp(slide, -reach, reach);
  }
  if (!platform::SameBits(t.position(), target)) t.SetPosition(target);
}

}  // namespace market
