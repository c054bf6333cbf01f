#include "player/stick_controller.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/ui/canvas.h"

namespace market {

using platform::Input;
using platform::Vec2;
using platform::Vec3;

platform::Ref<StickController> StickController::Instance;

void StickController::Init() {
  Instance = this;
}

void StickController::TouchDown() {
  if (touchLock) return;
  down = true;
  RemoveHint();
}

void StickController::RemoveHint() {
  if (_tutorial) return;
  if (tutorial) tutorial->scene().Destroy(*tutorial);
  _tutorial = true;
}

void StickController::TouchUp() {
  if (touchLock) return;
  down = false;
  if (stickObj) stickObj->SetActive(false);
}

void StickController::LockControll() {
  TouchUp();
  touchLock = true;
}

void StickController::UnLockControll() {
  touchLock = false;
}

void StickController::SetBase(Vec2 position) {
  startStickPos = position;
  baseScreen_ = Vec2(platform::Screen::width(), platform::Screen::height());
  if (stickObj) stickObj->transform().SetLocalPosition({position, 0.0f});
}

Vec3 StickController::KeyDirection() {
  if (touchLock) return Vec3(0.0f);
  using platform::KeyCode;
  const Input& input = Input::Current();
  auto held = [&input](KeyCode arrow, KeyCode letter) {
    return input.GetKey(arrow) || input.GetKey(letter) ? 1.0f : 0.0f;
  };
  const Vec2 d(held(KeyCode::RightArrow, KeyCode::D) - held(KeyCode::LeftArrow, KeyCode::A),
               held(KeyCode::UpArrow, KeyCode::W) - held(KeyCode::DownArrow, KeyCode::S));
  if (d == Vec2(0.0f)) return Vec3(0.0f);
  RemoveHint();
  const Vec2 dir = glm::normalize(d);
  return {dir.x, 0.0f, dir.y};
}

Vec3 StickController::Controll() {
  if (!down) return KeyDirection();

  const Input& input = Input::Current();
  const Vec2 p = platform::Canvas::ScreenToOverlay(input.mousePosition());
  const Vec2 screen(platform::Screen::width(), platform::Screen::height());

  // A rotation (or a resized window) under a held finger moves the finger's spot in overlay
  // units; the base starts again under it rather than staying where it was drawn.
  if (input.GetMouseButtonDown(0) || (input.GetMouseButton(0) && screen != baseScreen_)) SetBase(p);
  // Also after a press in this frame: a tap shorter than a frame must not leave the stick down,
  // or the next press on another control would walk the player. A lift followed by a new press
  // in one frame is a new drag.
  if (input.GetMouseButtonUp(0) && !input.GetMouseButton(0)) TouchUp();

  if (!input.GetMouseButton(0) || input.touchCount() >= 2) {
    if (stickObj) stickObj->SetActive(false);
    return Vec3(0.0f);
  }

  if (stickObj) stickObj->SetActive(true);
  Vec2 d = p - startStickPos;
  const float dist = glm::length(d);
  if (dist - stickBorder > 0.0f) {
    SetBase(startStickPos + (d / dist) * (dist - stickBorder));
    d = p - startStickPos;
    if (glm::dot(d, d) > stickBorder * stickBorder) d = glm::normalize(d) * stickBorder;
  }
  if (stick) stick->transform().SetLocalPosition({d, 0.0f});

  const float length = glm::length(d);
  const Vec2 dir = length > 0.00001f ? d / length : Vec2(0.0f);
  // A stick without travel has its base under the finger and no direction; avoid 0 ÷ 0.
  const float k = stickBorder > 0.0f ? std::min(dist, stickBorder) / stickBorder : 1.0f;
  return {dir.x * k, 0.0f, dir.y * k};
}

}  // namespace market
