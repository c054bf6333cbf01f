#include "customers/emote.h"

#include <algorithm>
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

// The longest the wobble takes a bubble from its place.
constexpr float kWobbleReach = 0.1f;
// How fast a bubble crosses over the head to its other side, in sides (from −1 to 1) a second.
constexpr float kSideSpeed = 8.0f;

// Where the main camera looks from, as a bubble needs it to stay on the screen.
struct View {
  Vec3 eye{0.0f};
  Vec3 right = platform::kRight;
  Vec3 forward = platform::kForward;
  // Half the picture's width at a depth of 1, in world units; 0 without a camera.
  float halfWidth = 0.0f;
};

// Every bubble shares the wobble's phase and the camera within a frame, so the engine keeps the
// frame's wobble and view, and the sines and the view's width are worked out once a frame, not
// once a bubble.
class BubbleFrame : public platform::EngineSystem {
 public:
  explicit BubbleFrame(platform::Engine& engine) : time_(engine.time()) {}

  const BubbleFrame& Now() {
    if (time_.frameCount() != frame_) {
      const float theta = 0.5f * static_cast<float>(time_.time());
      const float wobble = kWobbleReach * std::sin(3.0f * theta);
      wobble_ = {wobble * std::cos(theta), wobble * std::sin(theta)};
      view_ = View{};
      if (const platform::Camera* camera = platform::Camera::main()) {
        const platform::Transform& eye = camera->transform();
        view_ = {eye.position(), eye.right(), eye.forward(),
                 0.5f * camera->ViewSizeAtDistance(1.0f).x};
      }
      frame_ = time_.frameCount();
    }
    return *this;
  }

  Wobble wobble() const { return wobble_; }
  const View& view() const { return view_; }

 private:
  const platform::Time& time_;
  std::int64_t frame_ = -1;
  Wobble wobble_{};
  View view_{};
};

// Which way from the head a bubble at `anchor` floats, `reach` to either side and `extent`
// round: to the camera's right (1), unless the screen's right edge would cut it there and the
// left has room (−1).
float SideOnScreen(const View& view, Vec3 anchor, float reach, float extent) {
  const Vec3 fromEye = anchor - view.eye;
  const float depth = glm::dot(fromEye, view.forward);
  if (view.halfWidth <= 0.0f || depth <= 0.0f) return 1.0f;
  const float across = glm::dot(fromEye, view.right);
  const float edge = view.halfWidth * depth;
  const bool rightFits = across + reach + extent <= edge;
  const bool leftFits = across - reach - extent >= -edge;
  return rightFits || !leftFits ? 1.0f : -1.0f;
}

}  // namespace

void Emote::Init(platform::Transform& parent, Vec3 offset, float radius) {
  thisTransform_ = &transform();
  parent_ = &parent.gameObject();
  offset_ = offset;
  parentRadius_ = radius;
  if (tail) tailRest_ = tail->transform().localPosition();
  followRoutine_ = StartRoutine(Follow());
}

platform::Routine Emote::Follow() {
  growTween_ =
      platform::Tween::Scale(*thisTransform_, Vec3(0.0f), showTime).SetEase(scaleCurve).From();
  const float radius = thisRadius * 1.33f + parentRadius_;
  float t = 0.0f;
  bool first = true;
  platform::Time& clock = platform::Engine::Current().time();
  while (t < time || time < 0.0f) {
    // A bubble whose character is gone has nothing to float beside.
    if (!parent_) break;
    t = std::min(t + clock.deltaTime(), std::numeric_limits<float>::max());
    Place(radius, first ? std::numeric_limits<float>::max() : clock.deltaTime());
    first = false;
    co_await platform::NextFrame();
  }
  End();
}

void Emote::Place(float radius, float dt) {
  const platform::Transform& parent = parent_->transform();
  const BubbleFrame& frame = platform::Engine::Current().Get<BubbleFrame>().Now();
  const View& view = frame.view();
  const Vec3 overHead = parent.TransformPoint(offset_) + radius * parent.up();
  CrossTo(SideOnScreen(view, overHead, radius, thisRadius + kWobbleReach), dt);
  const Wobble wobble = frame.wobble();
  thisTransform_->SetPosition(overHead + side_ * radius * view.right +
                              wobble.up * thisTransform_->up() +
                              wobble.right * thisTransform_->right());
}

void Emote::CrossTo(float side, float dt) {
  if (side == side_) return;
  const float step = kSideSpeed * dt;
  side_ = std::abs(side - side_) <= step ? side : side_ + std::copysign(step, side - side_);
  if (tail) tail->transform().SetLocalPosition({tailRest_.x * side_, tailRest_.y, tailRest_.z});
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
