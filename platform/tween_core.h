#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "platform/callback.h"
#include "platform/curve.h"
#include "platform/easing.h"
#include "platform/game_object.h"

namespace platform {

enum class LoopType { Restart, Yoyo };

// The timeline shared by every kind of tween: start delay, plays (loops), easing, the objects it
// is bound to and its callbacks. Subclasses show the state at a point of one play.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
 public:
  explicit TweenCore(float duration);
  virtual ~TweenCore();
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // One frame of scaled time: counts down the delay, then plays; completes at the end.
  void Advance(float dt);
  // With completion: jumps to the end state and runs OnComplete. Without: stops where it is.
  void Kill(bool complete);
  bool IsActive() const;
  // Its target object still exists and its owner still exists and stayed active. Inline: asked
  // twice a frame of every running tween.
  bool Linked() const {
    if (hasTarget_ && !target_) return false;
    return !hasOwner_ || (owner_ && owner_->lifeEpoch() == ownerEpoch_);
  }
  bool dead() const { return dead_; }
  bool nested() const { return nested_; }

  float duration() const { return duration_; }
  // All plays; negative when it loops forever.
  double totalDuration() const;

 protected:
  // Once, when play begins (after the delay): read start values.
  virtual void Begin() {}
  // Shows the state at `fraction` (0..1, before easing) of play number `play`.
  virtual void Show(float fraction, int play) = 0;
  // Turns a to-tween into a from-tween; false when the kind has no from-form.
  virtual bool MakeFrom() { return false; }
  // Drops the closures once the tween is over, so captured handles cannot keep it alive.
  virtual void ReleaseCallbacks();

  float Eased(float fraction) const;
  void SetDuration(float seconds) { duration_ = seconds; }
  void SetDefaultEase(Ease ease) { ease_ = ease; }
  // Bumped by every seek and kill: a subclass that calls out mid-show stops if it changed.
  std::uint32_t generation() const { return generation_; }

 private:
  friend class Tween;
  friend class Tweens;
  friend class SequenceCore;

  void Start();
  void Seek(double time);
  void ShowEnd();
  // The play and its fraction at `time` since play began, yoyo plays mirrored.
  std::pair<int, float> PlayAt(double time) const;
  static void Fire(const Callback<void()>& callback);

  float duration_;
  float delay_ = 0.0f;
  double delayElapsed_ = 0.0;
  double elapsed_ = 0.0;
  int loops_ = 1;  // -1: forever
  LoopType loopType_ = LoopType::Restart;
  Ease ease_ = Ease::OutQuad;
  std::optional<AnimationCurve> curve_;
  Ref<GameObject> owner_;
  std::uint32_t ownerEpoch_ = 0;
  bool hasOwner_ = false;
  Ref<GameObject> target_;
  bool hasTarget_ = false;
  Callback<void()> onUpdate_;
  Callback<void()> onComplete_;
  std::weak_ptr<TweenCore> parent_;  // the sequence that plays it
  bool nested_ = false;
  std::uint32_t generation_ = 0;
  bool started_ = false;
  bool dead_ = false;
};

}  // namespace platform
