/*
 * Moves a tween through its delay, its plays and its end, one Advance per frame. PlayAt turns time
 * into a play number and a fraction, which Seek hands to the subclass's Show before running the
 * update callback. Advance and Kill both set dead_, after which neither does anything more. Both
 * start the tween before showing it.
 */
#include "platform/tween_core.h"

#include <algorithm>

#include "platform/callback.h"
#include "platform/time.h"

namespace platform {

TweenCore::TweenCore(float duration) : duration_(std::max(0.0f, duration)) {}

TweenCore::~TweenCore() = default;

double TweenCore::totalDuration() const {
  return loops_ < 0 ? -1.0 : static_cast<double>(duration_) * loops_;
}

bool TweenCore::IsActive() const {
  // A nested tween is as active as the sequence holding it; its own dead_ is not consulted.
  if (nested_) {
    const auto parent = parent_.lock();
    return parent && parent->IsActive();
  }
  return !dead_ && Linked();
}

float TweenCore::Eased(float fraction) const {
  return curve_ ? curve_->Evaluate(fraction) : Evaluate(ease_, fraction);
}

void TweenCore::Start() {
  started_ = true;
  Begin();
}

void TweenCore::Advance(float dt) {
  if (dead_) return;
  if (!Linked()) {
    dead_ = true;
    return;
  }
  double step = dt;
  if (!started_) {
    delayElapsed_ += dt;
    if (delayElapsed_ + Time::kStepTolerance < delay_) return;
    // With a delay of 0.5 and 0.53 counted, play starts 0.03 in; the clamp matters when the
    // tolerance let the delay end slightly early.
    step = std::max(0.0, delayElapsed_ - delay_);  // the rest of the frame goes to play
    Start();
  }
  elapsed_ += step;
  const double total = totalDuration();
  if (total >= 0.0 && elapsed_ + Time::kStepTolerance >= total) {
    dead_ = true;  // first, so a callback that kills it again does nothing
    Seek(total);
    Fire(onComplete_);
    return;
  }
  Seek(elapsed_);
}

void TweenCore::Kill(bool complete) {
  if (dead_) return;
  dead_ = true;
  ++generation_;
  if (!complete || !Linked()) return;
  // Begin must read the start values before the end state is shown.
  if (!started_) Start();
  ShowEnd();
  Fire(onComplete_);
}

void TweenCore::ShowEnd() {
  const double total = totalDuration();
  if (total >= 0.0) return Seek(total);
  // Forever: the end of the current forward play.
  int play = PlayAt(elapsed_).first;
  // Odd yoyo plays run backward, so with duration 2 and elapsed 3, play 1 becomes 2, which ends
  // forward.
  if (loopType_ == LoopType::Yoyo && play % 2 == 1) ++play;
  ++generation_;
  Show(1.0f, play);
  Fire(onUpdate_);
}

void TweenCore::Seek(double time) {
  ++generation_;
  const auto [play, fraction] = PlayAt(time);
  Show(fraction, play);
  Fire(onUpdate_);
}

std::pair<int, float> TweenCore::PlayAt(double time) const {
  int play = 0;
  float fraction = 1.0f;
  const double total = totalDuration();
  if (total >= 0.0 && time + Time::kStepTolerance >= total) {
    play = std::max(0, loops_ - 1);
  } else if (duration_ > 0.0f) {
    const double plays = std::max(0.0, time) / duration_;
    // Never negative, so truncating is flooring, without the call std::floor costs here.
    play = static_cast<int>(plays);
    fraction = static_cast<float>(plays - play);
  }
  // Also mirrors the end: two yoyo plays finish on play 1 with fraction 0, back at the start.
  if (loopType_ == LoopType::Yoyo && play % 2 == 1) fraction = 1.0f - fraction;
  return {play, fraction};
}

void TweenCore::Fire(const Callback<void()>& callback) {
  if (callback) callback();
}

void TweenCore::ReleaseCallbacks() {
  onUpdate_ = nullptr;
  onComplete_ = nullptr;
}

}  // namespace platform
