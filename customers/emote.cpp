#include "customers/emote.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace market {

using platform::Vec3;

namespace {

// How far the wobble takes a bubble along its up and right axes.
struct Wobble {
  float up;
  float right;
};

// Every bubble shares the wobble's phase within a frame, so the engine keeps the frame's wobble
// and the sines are worked out once a frame, not once a bubble.
class FrameWobble : public platform::EngineSystem {
 public:
  explicit FrameWobble(platform::Engine& engine) : time_(engine.time()) {}

  Wobble Now() {
    if (time_.frameCount() != frame_) {
      const float theta = 0.5f * static_cast<float>(time_.time());
      const float wobble = 0.1f * std::sin(3.0f * theta);
      now_ = {wobble * std::cos(theta), wobble * std::sin(theta)};
      frame_ = time_.frameCount();
    }
    return now_;
  }

 private:
  const platform::Time& time_;
  std::int64_t frame_ = -1;
  Wobble now_{};
};

}  // namespace

void Emote::Init(platform::Transform& parent, Vec3 offset, float radius) {
  thisTransform_ = &transform();
  if (platform::Camera* camera = platform::Camera::main()) camera_ = &camera->gameObject();
  parent_ = &parent.gameObject();
  offset_ = offset;
  parentRadius_ = radius;
  followRoutine_ = StartRoutine(Follow());
}

platform::Routine Emote::Follow() {
  growTween_ =
      platform::Tween::Scale(*thisTransform_, Vec3(0.0f), showTime).SetEase(scaleCurve).From();
  const float radius = thisRadius * 1.33f + parentRadius_;
  float t = 0.0f;
  platform::Time& clock = platform::Engine::Current().time();
  while (t < time || time < 0.0f) {
    // A bubble whose character is gone has nothing to float beside.
    if (!parent_) break;
    t = std::min(t + clock.deltaTime(), std::numeric_limits<float>::max());
    Place(radius);
    co_await platform::NextFrame();
  }
  End();
}

void Emote::Place(float radius) {
  const platform::Transform& parent = parent_->transform();
  const Vec3 cameraRight = camera_ ? camera_->transform().right() : platform::kRight;
  const Wobble wobble = platform::Engine::Current().Get<FrameWobble>().Now();
  thisTransform_->SetPosition(
      parent.TransformPoint(offset_) + radius * (parent.up() + cameraRight) +
      wobble.up * thisTransform_->up() + wobble.right * thisTransform_->right());
}

void Emote::EndShow() {
  StopRoutine(followRoutine_);
  End();
}

void Emote::End() {
  // Ended once: a second end (EndShow after it ran out) must not start a second shrink.
  if (ending_ || !thisTransform_) return;
  ending_ = true;
  growTween_.Kill();
  platform::Ref<platform::GameObject> self = &gameObject();
  platform::Tween::Scale(*thisTransform_, Vec3(0.0f), showTime).OnComplete([self] {
    if (self) self->scene().Destroy(*self);
  });
}

}  // namespace market
