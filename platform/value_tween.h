#pragma once

#include <concepts>

#include "platform/callback.h"
#include "platform/math.h"
#include "platform/tween_core.h"

namespace platform {

template <class T>
concept Tweenable = std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> ||
    std::same_as<T, Vec4> || std::same_as<T, Quat>;

// Written as a weighted sum so that progress 0 and 1 give the end values exactly. Rotations turn
// along the shorter arc; eased progress beyond 0..1 (Back, Elastic) overshoots.
template <Tweenable T>
T Interpolate(const T& a, const T& b, float p) {
  if constexpr (std::same_as<T, Quat>) {
    return p >= 1.0f ? b : (p == 0.0f ? a : glm::slerp(a, b, p));
  } else {
    return a * (1.0f - p) + b * p;
  }
}

// One value moved through a getter and a setter. A to-tween reads its start when play begins
// (after the delay); a from-tween swaps the ends and shows its start at once.
template <Tweenable T>
class ValueTween final : public TweenCore {
 public:
  ValueTween(Callback<T()> get, Callback<void(T)> set, T target, float duration)
      : TweenCore(duration), get_(std::move(get)), set_(std::move(set)), end_(target) {}

 protected:
  void Begin() override {
    if (!from_) start_ = get_();
  }
  void Show(float fraction, int) override { set_(Interpolate(start_, end_, Eased(fraction))); }
  bool MakeFrom() override {
    start_ = end_;
    end_ = get_();
    from_ = true;
    set_(start_);
    return true;
  }
  void ReleaseCallbacks() override {
    TweenCore::ReleaseCallbacks();
    get_ = nullptr;
    set_ = nullptr;
  }

 private:
  Callback<T()> get_;
  Callback<void(T)> set_;
  T start_{};
  T end_;
  bool from_ = false;
};

}  // namespace platform
