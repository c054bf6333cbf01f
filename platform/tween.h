#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/callback.h"
#include "platform/engine.h"
#include "platform/path.h"
#include "platform/tween_core.h"
#include "platform/value_tween.h"

namespace platform {

enum class Axis { X, Y, Z };

// Handle to a tween: built by the static functions below and scheduled at once. It plays in
// scaled game time from the next tween phase (the same frame when made in Update or a routine);
// each frame's step counts in full, so a 1 s tween made in Update ends 59 frames later at 60 fps.
// Options chain:
//
//   Tween::LocalMoveAxis(label, Axis::Y, 50.0f, 0.2f).From();
//   icon = Tween::Scale(t, Vec3(0.16f), 0.33f).SetLoops(-1, LoopType::Yoyo);
//
// The default easing is OutQuad. An empty handle, or one whose tween has ended, ignores every
// call and reads inactive.
class Tween {
 public:
  Tween() = default;

  // Any value through a getter and a setter, from its value when play begins to `target`.
  template <Tweenable T, class Get, class Set>
  static Tween To(Get&& get, Set&& set, T target, float duration) {
    return Schedule(std::make_shared<ValueTween<T>>(std::forward<Get>(get), std::forward<Set>(set),
                                                    target, duration));
  }

  // Transform tweens stop silently once the transform's object is destroyed.
  static Tween Move(Transform& t, Vec3 target, float duration);
  static Tween MoveAxis(Transform& t, Axis axis, float target, float duration);
  static Tween LocalMove(Transform& t, Vec3 target, float duration);
  static Tween LocalMoveAxis(Transform& t, Axis axis, float target, float duration);
  static Tween Scale(Transform& t, Vec3 target, float duration);  // local scale
  static Tween ScaleAxis(Transform& t, Axis axis, float target, float duration);
  static Tween Rotate(Transform& t, Quat target, float duration);
  static Tween LocalRotate(Transform& t, Quat target, float duration);

  // The world position along `segments`, starting where the transform is now (path_tween.cpp).
  static Tween Path(Transform& t, std::vector<BezierSegment> segments, float duration,
                    PathOptions options = {});
  // As Path, the duration following from the measured length and `speed` in units per second.
  static Tween PathAtSpeed(Transform& t, std::vector<BezierSegment> segments, float speed,
                           PathOptions options = {});

  // Has an effect only before play begins.
  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  Tween& SetEase(AnimationCurve curve);
  // `count` plays in all (-1: forever); Yoyo plays every second one backwards.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // Killed without completion once `owner` is destroyed or leaves the active hierarchy.
  Tween& SetOwner(GameObject& owner);
  // The object whose parts a getter and setter touch: once it is destroyed the tween stops
  // silently (deactivation does not stop it). Transform tweens target their object already.
  Tween& SetTarget(GameObject& target);
  Tween& OnUpdate(Callback<void()> callback);
  Tween& OnComplete(Callback<void()> callback);
  // Turns a fresh tween into a from-tween: the value jumps to the given target now and plays
  // back to where it was.
  Tween& From();

  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  bool IsActive() const { return core_ && core_->IsActive(); }

 protected:
  friend class Sequence;
  explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}
  static Tween Schedule(std::shared_ptr<TweenCore> core);
  static Tween ScheduleOn(Transform& t, std::shared_ptr<TweenCore> core);

  std::shared_ptr<TweenCore> core_;
};

// The engine system that plays tweens in FramePhase::Tweens, in the order they were made.
class Tweens : public EngineSystem {
 public:
  explicit Tweens(Engine& engine);
  ~Tweens() override;

  static Tweens& Current() { return Engine::Current().Get<Tweens>(); }

  void Add(std::shared_ptr<TweenCore> tween);
  // Kills the tweens owned by or targeting `object`; returns how many.
  int KillAll(const GameObject& object, bool complete = false);
  std::size_t activeCount() const;

 private:
  void Tick();

  Engine& engine_;
  std::vector<std::shared_ptr<TweenCore>> tweens_;
};

}  // namespace platform
