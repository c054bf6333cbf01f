#include "tutorial/jump_arrow.h"

#include <algorithm>

#include "core/ui_money.h"
#include "platform/camera.h"
#include "platform/screen.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/player_controller.h"

namespace market {
namespace {

// Room kept between a label and the money counter or the arrow's picture, in pixels.
constexpr float kGap = 4.0f;

// Pixels to move a label spanning left..right across so it lies on a screen `width` wide, with a
// little room at the edges for its lean toward the camera; one wider than the screen is centred.
float SlideIntoView(float left, float right, float width) {
  const float room = 0.02f * width;
  if (right - left > width - 2.0f * room) return 0.5f * (width - left - right);
  if (left < room) return room - left;
  if (right > width - room) return width - room - right;
  return 0.0f;
}

// The highest a label spanning left..right may reach on a screen `height` tall: the top edge, or a
// little under the money counter where the counter would hide it.
float Ceiling(float left, float right, float height) {
  if (!UIMoney::Instance) return height;
  const auto corners =
      platform::RectTransform::Of(UIMoney::Instance->gameObject()).GetWorldCorners();
  if (right < corners[0].x || left > corners[2].x) return height;
  return std::min(height, corners[0].y - kGap);
}

}  // namespace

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
  platform::Transform& label = txt->transform();
  label.SetLocalPosition(labelRest_);
  const platform::Camera* camera = platform::Camera::main();
  const float width = static_cast<float>(platform::Screen::width());
  const float height = static_cast<float>(platform::Screen::height());
  if (!camera || width <= 0.0f) return;
  // An arrow off the screen is followed by the eye to its edge: its label stays over it.
  const platform::Vec3 pointer = camera->WorldToScreenPoint(transform().position());
  if (pointer.z <= 0.0f || pointer.x < 0.0f || pointer.x > width || pointer.y < 0.0f ||
      pointer.y > height)
    return;
  const platform::Vec3 across = camera->transform().right();
  const platform::Vec3 up = camera->transform().up();
  const platform::Vec2 half = 0.5f * platform::RectTransform::Of(txt->gameObject()).rect().size() *
                              platform::Vec2(label.lossyScale());
  const platform::Vec3 centre = label.position();
  const platform::Vec3 middle = camera->WorldToScreenPoint(centre);
  if (middle.z <= 0.0f) return;
  const float left = camera->WorldToScreenPoint(centre - across * half.x).x;
  const float right = camera->WorldToScreenPoint(centre + across * half.x).x;
  platform::Vec2 slide{SlideIntoView(left, right, width), 0.0f};
  // The label stands over the arrow, as high as the top edge and the money counter let it. With
  // too little room for it there, it hangs under the arrow's picture instead. The room is taken
  // with the picture at the bottom of its bob, so the label does not flip to and fro as it bobs.
  const float top = camera->WorldToScreenPoint(centre + up * half.y).y;
  const float ceiling = Ceiling(left + slide.x, right + slide.x, height);
  if (top > ceiling) {
    const float pictureTop =
        camera->WorldToScreenPoint(transform().position() + up * PictureHalfHeight()).y;
    if (ceiling - pictureTop >= 2.0f * (top - middle.y)) {
      slide.y = ceiling - top;
    } else {
      // Just under its tip, clear of the spot it points at.
      const platform::Vec3 picture = arrow ? arrow->transform().position() : transform().position();
      const float pictureBottom = camera->WorldToScreenPoint(picture - up * PictureHalfHeight()).y;
      slide.y = std::min(pictureBottom - kGap, ceiling) - top;
    }
  }
  if (slide == platform::Vec2(0.0f)) return;
  const platform::Vec2 worldPerPixel =
      camera->ViewSizeAtDistance(middle.z) / platform::Vec2(width, height);
  label.SetPosition(centre + across * (slide.x * worldPerPixel.x) +
                    up * (slide.y * worldPerPixel.y));
}

float JumpArrow::PictureHalfHeight() const {
  return arrow ? 0.5f * arrow->size().y * arrow->transform().lossyScale().y : 0.0f;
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
