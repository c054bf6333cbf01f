/*
 * Runs each animator's state machine once a frame and fires the events of the clips it plays. A
 * stepper hooked to the engine's tween phase calls Advance on the enabled animators that have a
 * controller. Advance tries one transition, moves the clocks of the current and the fading state,
 * then fires the events the current clock has passed. Parameter writes only store numbers, which
 * the next Advance reads. Every state entry goes through Enter, whose serial number lets event
 * firing notice that a handler entered a state.
 */
#include "platform/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/callback.h"
#include "platform/enabled_components.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace platform {
namespace {

// Keeps a zero-length clip from turning one frame into endless cycles.
constexpr float kMinClipLength = 1e-3f;

const char* ParameterTypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "integer";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

// A state without a clip counts as one second long, so its clock and exit times still run.
float ClipLength(const AnimatorState& state) {
  return state.clip ? std::max(state.clip->length, kMinClipLength) : 1.0f;
}

// Steps every enabled animator that has a controller once a frame, after updates and routines,
// in scaled time. Most animators (buyers, cashiers) only carry parameters for the pose, so the
// stepper keeps the few with a controller, in the order of the enabled list, and finds them anew
// only when an animator is enabled, disabled or given a controller.
class AnimatorStepper : public EngineSystem {
 public:
  explicit AnimatorStepper(Engine& engine) {
    engine.OnPhase(FramePhase::Tweens, [this, &engine] { Step(engine.time().deltaTime()); });
  }

  // Only sets a flag, so many changes in one frame cost a single Collect, and handlers may call it
  // in the middle of a Step.
  void Changed() { stale_ = true; }

 private:
  void Step(float dt) {
    if (stale_) Collect();
    // A copy: event handlers may enable, disable or destroy animators on the way.
    visiting_.assign(stepped_.begin(), stepped_.end());
    // Checked again for each animator, since a handler run by an earlier one may have destroyed or
    // disabled it in this pass.
    for (const Ref<Animator>& animator : visiting_)
      if (animator && animator->isActiveAndEnabled()) animator->Advance(dt);
    visiting_.clear();
  }

  void Collect() {
    stale_ = false;
    stepped_.clear();
    EnabledComponents<Animator>::Current().Look([this](Animator& animator) {
      if (animator.controller()) stepped_.emplace_back(animator);
    });
  }

  std::vector<Ref<Animator>> stepped_;
  std::vector<Ref<Animator>> visiting_;
  bool stale_ = true;
};

}  // namespace

// A looping clip at 2.25 gives 0.25, and one at exactly 1 gives 0 again; a one-shot at 1.3 stays
// at 1. A state without a clip wraps like a loop.
float AnimatorStateInfo::phase() const {
  if (!state) return 0.0f;
  if (state->clip && !state->clip->loop) return std::clamp(normalizedTime, 0.0f, 1.0f);
  return normalizedTime - std::floor(normalizedTime);
}

void Animator::OnEnable() {
  AnimatorStepper& stepper = Engine::Current().Get<AnimatorStepper>();
  EnabledComponents<Animator>::Current().Add(*this);
  // The stepper works from its own list, so without this mark it would not pick up the animator.
  stepper.Changed();
}

void Animator::OnDisable() {
  EnabledComponents<Animator>::Current().Remove(*this);
  Engine::Current().Get<AnimatorStepper>().Changed();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // A disabled animator is looked at again when it is enabled.
  if (isActiveAndEnabled()) Engine::Current().Get<AnimatorStepper>().Changed();
  // Both may point into the old controller's states, which can be freed by the assignment above,
  // so they are cleared first.
  current_ = {};
  previous_ = {};
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->parameters) {
    const Parameter* existing = Find(p.name);
    if (!existing) {
      // Zero writes, because a default is not a write by game code. A parameter that already
      // exists keeps its value and count.
      parameters_.push_back({p.name, p.type, p.defaultValue, 0});
    } else if (existing->type != p.type) {
      Log::Error("Animator on \"" + gameObject().name + "\": parameter \"" + p.name +
                 "\" has type " + ParameterTypeName(existing->type) + ", the controller says " +
                 ParameterTypeName(p.type));
    }
  }
  for (const AnimatorTransition& t : controller_->transitions) {
    if (!controller_->FindState(t.to))
      Log::Error("Animator controller \"" + controller_->name + "\" leads to a missing state \"" +
                 t.to + "\"");
  }
  if (!controller_->states.empty()) Enter(&controller_->states.front(), 0.0f);
}

template <class Parameters>
auto* FindParameter(Parameters& parameters, std::string_view name) {
  for (auto& p : parameters)
    if (p.name == name) return &p;
  // The cast gives this return the same pointer type as &p, const or not, which the deduced return
  // type requires.
  return static_cast<decltype(&parameters.front())>(nullptr);
}

// The pointer holds only until a parameter is added, since push_back may move the vector.
Animator::Parameter* Animator::Find(std::string_view name) {
  return FindParameter(parameters_, name);
}

const Animator::Parameter* Animator::Find(std::string_view name) const {
  return FindParameter(parameters_, name);
}

// Values of all types are stored as floats. A type mismatch leaves both the value and the write
// count as they were.
void Animator::Write(std::string_view name, AnimatorParameterType type, float value) {
  Parameter* p = Find(name);
  if (!p) {
    parameters_.push_back({std::string(name), type, value, 1});
    return;
  }
  if (p->type != type) {
    Log::Error("Animator on \"" + gameObject().name + "\": parameter \"" + std::string(name) +
               "\" has type " + ParameterTypeName(p->type) + ", not " + ParameterTypeName(type));
    return;
  }
  p->value = value;
  ++p->writes;
}

void Animator::SetFloat(std::string_view name, float value) {
  Write(name, AnimatorParameterType::Float, value);
}
void Animator::SetInteger(std::string_view name, int value) {
  Write(name, AnimatorParameterType::Int, static_cast<float>(value));
}
void Animator::SetBool(std::string_view name, bool value) {
  Write(name, AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
}
void Animator::SetTrigger(std::string_view name) {
  Write(name, AnimatorParameterType::Trigger, 1.0f);
}
// Counts as a write too, and creates the trigger if the name is new.
void Animator::ResetTrigger(std::string_view name) {
  Write(name, AnimatorParameterType::Trigger, 0.0f);
}

float Animator::GetFloat(std::string_view name) const {
  const Parameter* p = Find(name);
  return p && p->type == AnimatorParameterType::Float ? p->value : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
  const Parameter* p = Find(name);
  return p && p->type == AnimatorParameterType::Int ? static_cast<int>(p->value) : 0;
}
// Reads a trigger without using it up.
bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = Find(name);
  return p &&
         (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger) &&
         p->value != 0.0f;
}
bool Animator::HasParameter(std::string_view name) const {
  return Find(name) != nullptr;
}
int Animator::ParameterWriteCount(std::string_view name) const {
  const Parameter* p = Find(name);
  return p ? p->writes : 0;
}

void Animator::BindEvent(std::string function, Component& owner, Callback<void()> handler) {
  bindings_.push_back({std::move(function), Ref<Component>(owner), std::move(handler)});
}

// Also restarts the state if it is already current. Events lying exactly at normalizedTime fire on
// the next Advance, because Enter marks the state fresh.
void Animator::Play(std::string_view state, float normalizedTime) {
  const AnimatorState* target = controller_ ? controller_->FindState(state) : nullptr;
  if (!target) {
    Log::Error("Animator on \"" + gameObject().name + "\" has no state \"" + std::string(state) +
               "\"");
    return;
  }
  previous_ = {};
  Enter(target, normalizedTime);
}

// With a duration of 0.15 and 0.05 seconds elapsed, the current state has a third of the pose.
float Animator::transitionWeight() const {
  if (!previous_.state || transitionDuration_ <= 0.0f) return 1.0f;
  return std::clamp(transitionElapsed_ / transitionDuration_, 0.0f, 1.0f);
}

void Animator::Enter(const AnimatorState* state, float normalizedTime) {
  current_ = {state, normalizedTime};
  freshState_ = true;
  ++stateSerial_;
}

bool Animator::Holds(const AnimatorCondition& c) const {
  const Parameter* p = Find(c.parameter);
  // A missing parameter fails every mode, IfNot included.
  if (!p) return false;
  switch (c.mode) {
    case AnimatorCondition::Mode::If:
      return p->value != 0.0f;
    case AnimatorCondition::Mode::IfNot:
      return p->value == 0.0f;
    case AnimatorCondition::Mode::Greater:
      return p->value > c.threshold;
    case AnimatorCondition::Mode::Less:
      return p->value < c.threshold;
    case AnimatorCondition::Mode::Equals:
      // Ints are whole, so the threshold is rounded: 2.4 tests for 2.
      return p->value == std::round(c.threshold);
    case AnimatorCondition::Mode::NotEqual:
      return p->value != std::round(c.threshold);
  }
  return false;
}

// Takes at most one transition per call. A condition's trigger stays set until a transition
// testing it is taken, so it can wait for an exit time.
bool Animator::TryTransition() {
  for (const AnimatorTransition& t : controller_->transitions) {
    if (!t.from.empty() && t.from != current_.state->name) continue;
    // Without this, a transition from any state would enter its own target again on each frame its
    // conditions hold.
    if (t.to == current_.state->name) continue;
    // The clock is not wrapped, so an exit time of 1.5 waits for one and a half plays.
    if (t.exitTime >= 0.0f && current_.normalizedTime < t.exitTime) continue;
    if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                     [&](const AnimatorCondition& c) { return Holds(c); }))
      continue;
    const AnimatorState* target = controller_->FindState(t.to);
    if (!target) continue;
    for (const AnimatorCondition& c : t.conditions) {
      Parameter* p = Find(c.parameter);
      // Find cannot return null here, because Holds has just passed for each of these parameters.
      if (p->type == AnimatorParameterType::Trigger) p->value = 0.0f;
    }
    // Only one fading state is kept, so a transition during a cross-fade drops the older one at
    // once.
    previous_ = current_;
    transitionDuration_ = std::max(t.duration, 0.0f);
    transitionElapsed_ = 0.0f;
    Enter(target, 0.0f);
    return true;
  }
  return false;
}

// Gives plays per second: speed 1, state speed 2 and a clip of 0.5 seconds make 4. A negative rate
// becomes 0, so clocks never run backwards. A speed parameter that is unset or not a float reads 0
// and holds the state still.
float Animator::StateRate(const AnimatorState& state) const {
  float rate = speed * state.speed;
  if (!state.speedParameter.empty()) rate *= GetFloat(state.speedParameter);
  return std::isfinite(rate) ? std::max(rate, 0.0f) / ClipLength(state) : 0.0f;
}

void Animator::Advance(float dt) {
  if (!controller_ || !current_.state) return;
  dt = std::isfinite(dt) ? std::max(dt, 0.0f) : 0.0f;
  // Runs before the clocks move, so a state entered here already advances by this frame's dt.
  TryTransition();

  if (previous_.state) {
    previous_.normalizedTime += dt * StateRate(*previous_.state);
    transitionElapsed_ += dt;
    // A zero duration ends the fade in the frame it began, since 0 >= 0.
    if (transitionElapsed_ >= transitionDuration_) previous_ = {};
  }
  const float from = current_.normalizedTime;
  current_.normalizedTime += dt * StateRate(*current_.state);
  // Read and cleared before firing: a handler that calls Play sets the flag again for the new
  // state, and clearing it later would lose the events at that state's start.
  const bool includeFrom = freshState_;
  freshState_ = false;
  if (current_.state->clip)
    FireEvents(*current_.state->clip, from, current_.normalizedTime, includeFrom);
}

// Fires events in the span after `from` up to and including `to`, so an event on a frame boundary
// fires once. Going from 0.9 to 1.2 with events at 0 and 0.95, cycle 0 fires 0.95 and cycle 1
// fires the event at 1.0.
bool Animator::FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom) {
  if (clip.events.empty()) return true;
  // Once a one-shot is past its end, both bounds are 1 and the span is empty, so its last event
  // does not repeat.
  if (!clip.loop) {
    from = std::min(from, 1.0f);
    to = std::min(to, 1.0f);
  }
  const unsigned serial = stateSerial_;
  const int lastCycle = clip.loop ? static_cast<int>(std::floor(to)) : 0;
  for (int cycle = clip.loop ? static_cast<int>(std::floor(from)) : 0; cycle <= lastCycle;
       ++cycle) {
    for (const AnimationEvent& e : clip.events) {
      const float t = static_cast<float>(cycle) + e.normalizedTime;
      const bool passed = includeFrom ? t >= from : t > from;
      if (!passed || t > to) continue;
      Fire(e.function);
      // The serial also differs when the same state was entered again; the events left in this
      // span are then dropped.
      if (IsDestroyed() || !isActiveAndEnabled() || stateSerial_ != serial) return false;
    }
  }
  return true;
}

void Animator::Fire(const std::string& function) {
  std::erase_if(bindings_, [](const Binding& b) { return !b.owner; });
  bool handled = false;
  // Handlers bound while this event fires wait for the next one. The second bound in the loop
  // covers a list that shrank meanwhile.
  const std::size_t count = bindings_.size();
  for (std::size_t i = 0; i < count && i < bindings_.size(); ++i) {
    if (bindings_[i].function != function || !bindings_[i].owner) continue;
    handled = true;
    // A copy, because the handler may bind more events and so move the vector that holds it.
    const Callback<void()> handler = bindings_[i].handler;
    handler();
    if (IsDestroyed()) return;
  }
  // A missing handler is logged once per function name on each animator, not on every cycle.
  if (handled || std::find(reportedMissing_.begin(), reportedMissing_.end(), function) !=
                     reportedMissing_.end())
    return;
  reportedMissing_.push_back(function);
  Log::Error("Animation event \"" + function + "\" on \"" + gameObject().name +
             "\" has no handler");
}

}  // namespace platform
