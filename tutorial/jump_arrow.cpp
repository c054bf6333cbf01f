#include "tutorial/jump_arrow.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/screen.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/player_controller.h"

namespace market {

void JumpArrow::SetText(const std::string& text) {
  if (txt) txt->SetText(text);
}

void JumpArrow::Start() {
  thisTransform = gameObject();
  if (PlayerController::Instance) playerTransform = PlayerController::Instance->gameObject();
  if (txt) labelRest_ = txt->transform().localPosition();
}

void JumpArrow::LateUpdate() {
  if (txt) KeepLabelOnScreen();
}

void JumpArrow::KeepLabelOnScreen() {
  // A little room at the edges, for the label's lean toward the camera.
  constexpr float kMargin = 0.02f;
  platform::Transform& label = txt->transform();
  label.SetLocalPosition(labelRest_);
  const platform::Camera* camera = platform::Camera::main();
  const float width = static_cast<float>(platform::Screen::width());
  if (!camera || width <= 0.0f) return;
  const platform::Vec3 across = camera->transform().right();
  const float half =
      0.5f * platform::RectTransform::Of(txt->gameObject()).rect().width * label.lossyScale().x;
  const platform::Vec3 centre = label.position();
  const platform::Vec3 middle = camera->WorldToScreenPoint(centre);
  if (middle.z <= 0.0f) return;
  const float left = camera->WorldToScreenPoint(centre - across * half).x;
  const float right = camera->WorldToScreenPoint(centre + across * half).x;
  const float room = kMargin * width;
  float slide = 0.0f;  // pixels
  if (right - left > width - 2.0f * room)
    slide = 0.5f * width - middle.x;
  else if (left < room)
    slide = room - left;
  else if (right > width - room)
    slide = width - room - right;
  if (slide == 0.0f) return;
  const float worldPerPixel = camera->ViewSizeAtDistance(middle.z).x / width;
  label.SetPosition(centre + across * (slide * worldPerPixel));
}

float JumpArrow::Alpha(float d) {
  return std::clamp(d - kFadeStart, 0.0f, 1.0f);
}

void JumpArrow::Update() {
  if (!thisTransform || !playerTransform) return;
  const platform::Vec3 gap =
      thisTransform->transform().position() - playerTransform->transform().position();
  // Across the floor only: standing a floor above or below changes nothing.
  const platform::Color white(1.0f, 1.0f, 1.0f, Alpha(glm::length(platform::Vec2(gap.x, gap.z))));
  if (arrow) arrow->color = white;
  if (txt) txt->color = white;
}

}  // namespace market
