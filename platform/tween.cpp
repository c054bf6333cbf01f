/*
 * Builds tweens over transform properties, puts them in the current engine's list and plays that
 * list once per tween phase. The handle a factory returns shares the core with the list, so
 * options chained afterwards reach the scheduled tween. Killed tweens stay listed until the sweep
 * that ends a tick, which also drops those no longer linked or taken over by a sequence.
 */
#include "platform/tween.h"

#include <algorithm>

#include "platform/callback.h"
#include "platform/log.h"
#include "platform/transform.h"

namespace platform {
namespace {

Vec3 WithAxis(Vec3 v, Axis axis, float value) {
  v[static_cast<int>(axis)] = value;
  return v;
}

float AxisOf(Vec3 v, Axis axis) {
  return v[static_cast<int>(axis)];
}

}  // namespace

Tween Tween::Schedule(std::shared_ptr<TweenCore> core) {
  // The list takes a copy of the pointer, so this must come before the move that empties `core`.
  Tweens::Current().Add(core);
  return Tween(std::move(core));
}

// The getters and setters hold the transform by reference, so the target must be set: it stops the
// tween once the object is destroyed.
Tween Tween::ScheduleOn(Transform& t, std::shared_ptr<TweenCore> core) {
  return Schedule(std::move(core)).SetTarget(t.gameObject());
}

Tween Tween::Move(Transform& t, Vec3 target, float duration) {
  return ScheduleOn(
      t, std::make_shared<ValueTween<Vec3>>([&t] { return t.position(); },
                                            [&t](Vec3 v) { t.SetPosition(v); }, target, duration));
}

// The setter reads the position afresh and replaces one component, so an X tween and a Y tween can
// run on one transform together.
Tween Tween::MoveAxis(Transform& t, Axis axis, float target, float duration) {
  return ScheduleOn(t, std::make_shared<ValueTween<float>>(
                           [&t, axis] { return AxisOf(t.position(), axis); },
                           [&t, axis](float v) { t.SetPosition(WithAxis(t.position(), axis, v)); },
                           target, duration));
}

Tween Tween::LocalMove(Transform& t, Vec3 target, float duration) {
  return ScheduleOn(t, std::make_shared<ValueTween<Vec3>>([&t] { return t.localPosition(); },
                                                          [&t](Vec3 v) { t.SetLocalPosition(v); },
                                                          target, duration));
}

Tween Tween::LocalMoveAxis(Transform& t, Axis axis, float target, float duration) {
  return ScheduleOn(
      t, std::make_shared<ValueTween<float>>(
             [&t, axis] { return AxisOf(t.localPosition(), axis); },
             [&t, axis](float v) { t.SetLocalPosition(WithAxis(t.localPosition(), axis, v)); },
             target, duration));
}

Tween Tween::Scale(Transform& t, Vec3 target, float duration) {
  return ScheduleOn(t, std::make_shared<ValueTween<Vec3>>([&t] { return t.localScale(); },
                                                          [&t](Vec3 v) { t.SetLocalScale(v); },
                                                          target, duration));
}

Tween Tween::ScaleAxis(Transform& t, Axis axis, float target, float duration) {
  return ScheduleOn(
      t, std::make_shared<ValueTween<float>>(
             [&t, axis] { return AxisOf(t.localScale(), axis); },
             [&t, axis](float v) { t.SetLocalScale(WithAxis(t.localScale(), axis, v)); }, target,
             duration));
}

Tween Tween::Rotate(Transform& t, Quat target, float duration) {
  return ScheduleOn(
      t, std::make_shared<ValueTween<Quat>>([&t] { return t.rotation(); },
                                            [&t](Quat q) { t.SetRotation(q); }, target, duration));
}

Tween Tween::LocalRotate(Transform& t, Quat target, float duration) {
  return ScheduleOn(t, std::make_shared<ValueTween<Quat>>([&t] { return t.localRotation(); },
                                                          [&t](Quat q) { t.SetLocalRotation(q); },
                                                          target, duration));
}

Tween& Tween::SetDelay(float seconds) {
  if (core_) core_->delay_ = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (core_) {
    core_->ease_ = ease;
    core_->curve_.reset();
  }
  return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
  if (core_) core_->curve_ = std::move(curve);
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (core_) {
    // A count of -5 is stored as -1, 0 as 1 and 3 as 3.
    core_->loops_ = count < 0 ? -1 : std::max(1, count);
    core_->loopType_ = type;
  }
  return *this;
}

Tween& Tween::SetOwner(GameObject& owner) {
  if (core_) {
    core_->owner_ = Ref<GameObject>(owner);
    core_->ownerEpoch_ = owner.lifeEpoch();
    core_->hasOwner_ = true;
  }
  return *this;
}

Tween& Tween::SetTarget(GameObject& target) {
  if (core_) {
    core_->target_ = Ref<GameObject>(target);
    core_->hasTarget_ = true;
  }
  return *this;
}

Tween& Tween::OnUpdate(Callback<void()> callback) {
  // Once a dead tween has been swept, nothing here releases its callbacks again: a new one would
  // keep its captures as long as a handle lives.
  if (core_ && !core_->dead_) core_->onUpdate_ = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(Callback<void()> callback) {
  if (core_ && !core_->dead_) core_->onComplete_ = std::move(callback);
  return *this;
}

Tween& Tween::From() {
  // Linked is asked before MakeFrom because the value jumps at once, which needs its object alive.
  if (!core_ || core_->dead_ || !core_->Linked()) return *this;
  if (core_->started_ || !core_->MakeFrom()) Log::Error("From() needs a fresh value tween");
  return *this;
}

void Tween::Kill(bool complete) {
  if (!core_) return;
  if (core_->nested()) {
    Log::Error("A tween inside a sequence is killed with its sequence");
    return;
  }
  core_->Kill(complete);
}

Tweens::Tweens(Engine& engine) : engine_(engine) {
  engine.OnPhase(FramePhase::Tweens, [this] { Tick(); });
}

Tweens::~Tweens() {
  // Handles may outlive the list and keep their cores, and a callback may capture its own tween's
  // handle; emptying the list alone would not free those captures.
  for (auto& tween : tweens_)
    tween->ReleaseCallbacks();
}

void Tweens::Add(std::shared_ptr<TweenCore> tween) {
  tweens_.push_back(std::move(tween));
}

void Tweens::Tick() {
  const float dt = engine_.time().deltaTime();
  // Tweens made during this phase (by callbacks) first play in the next frame.
  const std::size_t count = tweens_.size();
  // Callbacks can grow the vector and move its storage; `tween` refers to the core itself, which
  // stays listed as nothing is erased before the loop ends.
  for (std::size_t i = 0; i < count; ++i) {
    TweenCore& tween = *tweens_[i];
    if (!tween.nested()) tween.Advance(dt);
  }
  std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& tween) {
    if (tween->nested()) return true;  // its sequence plays it from now on
    if (!tween->dead_ && tween->Linked()) return false;
    // Handles may still hold an unlinked tween; marking it dead makes their From, OnUpdate and
    // OnComplete do nothing.
    tween->dead_ = true;
    tween->ReleaseCallbacks();
    return true;
  });
}

int Tweens::KillAll(const GameObject& object, bool complete) {
  int killed = 0;
  // Index loop: completion callbacks may make new tweens.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    // A copy, not a reference into the vector, which a completion callback may reallocate during
    // Kill. Killed entries stay in place, so the index skips none.
    const std::shared_ptr<TweenCore> tween = tweens_[i];
    if (tween->dead_ || tween->nested()) continue;
    if (tween->owner_ != &object && tween->target_ != &object) continue;
    tween->Kill(complete);
    ++killed;
  }
  return killed;
}

// The list's size would also count dead and nested entries still waiting for the next sweep.
std::size_t Tweens::activeCount() const {
  return std::count_if(tweens_.begin(), tweens_.end(),
                       [](const auto& tween) { return !tween->nested() && tween->IsActive(); });
}

}  // namespace platform
