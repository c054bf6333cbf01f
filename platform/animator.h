#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animator_controller.h"
#include "platform/callback.h"
#include "platform/component.h"

namespace platform {

// Where a state's clock stands. normalizedTime counts whole plays: 2.25 is a quarter into the
// third cycle of a looping clip.
struct AnimatorStateInfo {
  const AnimatorState* state = nullptr;
  float normalizedTime = 0.0f;

  // Position in the clip for posing, 0..1: the fraction of the cycle, or clamped at the end.
  float phase() const;
  bool IsName(std::string_view name) const { return state && state->name == name; }
};

// Drives a character's motion from named parameters that game code sets, through the states and
// transitions of its controller. Each frame (after the updates and routines) the current state's
// clock advances by scaled time × speeds, and the clip's events fire as the clock passes them,
// once per pass. The renderer poses the character from the current state (and, during a
// cross-fade, the previous one).
//
// Parameters work without a controller too: a name written first creates it with the written
// type. Writing a name with another type than it has is logged and ignored.
class Animator : public Component {
 public:
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
  // Adds the controller's parameters that are not set yet and enters its first state.
  void SetController(std::shared_ptr<const AnimatorController> controller);

  // Multiplies every state's speed.
  float speed = 1.0f;

  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  // Set until a transition that tests it is taken (or ResetTrigger).
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // Unknown names, and names of another type, read as zero / false.
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool GetBool(std::string_view name) const;
  bool HasParameter(std::string_view name) const;
  // Accepted writes of a parameter so far, including writes of an unchanged value.
  int ParameterWriteCount(std::string_view name) const;

  // Event `function` calls handler while owner exists. Several handlers may share a function.
  void BindEvent(std::string function, Component& owner, Callback<void()> handler);

  // Jumps to a state at once (no cross-fade); an unknown name is logged and ignored.
  void Play(std::string_view state, float normalizedTime = 0.0f);
  AnimatorStateInfo GetCurrentStateInfo() const { return current_; }
  AnimatorStateInfo GetPreviousStateInfo() const { return previous_; }
  bool IsInTransition() const { return previous_.state != nullptr; }
  // Share of the current state in the pose, 0..1 (1 outside cross-fades).
  float transitionWeight() const;

  // One frame of dt seconds; the engine calls this for every enabled animator with a controller.
  void Advance(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Parameter {
    std::string name;
    AnimatorParameterType type;
    float value;
    int writes;
  };
  struct Binding {
    std::string function;
    Ref<Component> owner;
    Callback<void()> handler;
  };

  Parameter* Find(std::string_view name);
  const Parameter* Find(std::string_view name) const;
  void Write(std::string_view name, AnimatorParameterType type, float value);
  bool Holds(const AnimatorCondition& condition) const;
  bool TryTransition();
  void Enter(const AnimatorState* state, float normalizedTime);
  float StateRate(const AnimatorState& state) const;
  // False when a handler changed the state or removed the animator, so firing must stop.
  bool FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom);
  void Fire(const std::string& function);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Parameter> parameters_;
  std::vector<Binding> bindings_;
  std::vector<std::string> reportedMissing_;
  AnimatorStateInfo current_;
  AnimatorStateInfo previous_;
  float transitionDuration_ = 0.0f;
  float transitionElapsed_ = 0.0f;
  bool freshState_ = false;   // the first advance of a state also fires events at its start
  unsigned stateSerial_ = 0;  // changes with every state entry
};

}  // namespace platform
