#pragma once

#include <string_view>

#include "platform/math.h"

namespace platform {
class Animator;
}

namespace render {

// How a character stands this frame, from its animator's state (idle, walk, run, by the clip's
// name) and the clip's phase, cross-faded like the states themselves. Characters are low-poly
// figures, so the motion is procedural: a bob and lean of the whole body, and a swing for limb
// bones named "...Left/Right...Arm/Leg...".
struct CharacterPose {
  platform::Mat4 body{1.0f};  // in the animated object's space, about its feet
  float swing = 0.0f;         // radians; left leg and right arm forward when positive
};

CharacterPose PoseOf(const platform::Animator& animator);

// The rotation of a bone for a swing: legs and arms on each side move opposite, about x.
platform::Quat LimbSwing(std::string_view boneName, float swing);

}  // namespace render
