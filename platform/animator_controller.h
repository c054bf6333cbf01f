#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation_clip.h"

namespace platform {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultValue = 0.0f;  // ints and bools read it as a number and as "not zero"
};

// A test on one parameter. If / IfNot read bools and triggers; Greater / Less read floats and
// ints; Equals / NotEqual read ints.
struct AnimatorCondition {
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  std::string parameter;
  Mode mode = Mode::If;
  float threshold = 0.0f;
};

// A move to `to` when every condition holds (all of an empty list) and, with an exit time, once
// the current state has played that far (normalized, 1 = one full clip).
struct AnimatorTransition {
  std::string from;  // empty: from any other state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  float duration = 0.15f;  // cross-fade, seconds
  float exitTime = -1.0f;  // below 0: none
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1.0f;
  std::string speedParameter;  // a float parameter multiplying speed; empty: none
};

// The designer data of one kind of character: its parameters, states (the first is where it
// starts) and transitions (tested in list order; the first that passes is taken).
struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  const AnimatorState* FindState(std::string_view stateName) const {
    for (const AnimatorState& s : states)
      if (s.name == stateName) return &s;
    return nullptr;
  }
};

}  // namespace platform
