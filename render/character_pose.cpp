/*
 * Turns an animator's state and phase into a body matrix and a swing angle, without reading
 * keyframes. PoseOf samples the current state, blends in the previous one during a transition, and
 * builds the matrix last. LimbSwing then applies the angle to a bone chosen by its name. Nothing
 * is kept between calls.
 */
#include "render/character_pose.h"

#include <cctype>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/animator.h"

namespace render {

namespace {

using platform::Mat4;
using platform::Vec3;

constexpr float kTau = 6.2831853f;

struct Gait {
  float bob;      // metres, highest mid-stride
  float lean;     // degrees forward
  float sway;     // degrees of side roll
  float swing;    // degrees of limb swing
  float breathe;  // vertical stretch while standing
};

// Only `text` is lowered, so `word` must be given in lower case.
bool Contains(std::string_view text, std::string_view word) {
  std::string lower(text);
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find(word) != std::string::npos;
}

// "run" is tested first and wins if a name holds both words; any other name breathes in place, and
// no state gives no motion.
Gait GaitOf(const platform::AnimatorStateInfo& info) {
  if (!info.state) return {};
  const std::string& name = info.state->name;
  if (Contains(name, "run")) return {0.09f, 10.0f, 2.0f, 55.0f, 0.0f};
  if (Contains(name, "walk")) return {0.05f, 4.0f, 3.0f, 32.0f, 0.0f};
  return {0.0f, 0.0f, 0.0f, 0.0f, 0.015f};
}

struct Motion {
  float lift = 0, lean = 0, roll = 0, swing = 0, stretch = 0;
};

// A walk cycle holds two steps: the body rises twice and the limbs swing once each way.
Motion MotionOf(const platform::AnimatorStateInfo& info) {
  const Gait g = GaitOf(info);
  const float angle = kTau * info.phase();
  // For a walk, phases 0.25 and 0.75 both lift 0.05, while the swing goes from +32 to -32 degrees.
  return {g.bob * std::abs(std::sin(angle)), g.lean, g.sway * std::sin(angle),
          glm::radians(g.swing) * std::sin(angle), g.breathe * std::sin(angle)};
}

}  // namespace

CharacterPose PoseOf(const platform::Animator& animator) {
  Motion m = MotionOf(animator.GetCurrentStateInfo());
  if (animator.IsInTransition()) {
    const float w = animator.transitionWeight();
    const Motion p = MotionOf(animator.GetPreviousStateInfo());
    // Blending the plain numbers keeps the rotations rigid: halfway from walk to run the lean is 7
    // degrees.
    m = {p.lift + (m.lift - p.lift) * w, p.lean + (m.lean - p.lean) * w,
         p.roll + (m.roll - p.roll) * w, p.swing + (m.swing - p.swing) * w,
         p.stretch + (m.stretch - p.stretch) * w};
  }
  CharacterPose pose;
  // Applied right to left: stretch, roll, lean, then lift, so the lift stays vertical however far
  // the body leans.
  pose.body = glm::translate(Mat4(1.0f), Vec3(0.0f, m.lift, 0.0f)) *
              glm::rotate(Mat4(1.0f), glm::radians(m.lean), Vec3(1, 0, 0)) *
              glm::rotate(Mat4(1.0f), glm::radians(m.roll), Vec3(0, 0, 1)) *
              glm::scale(Mat4(1.0f),
                         Vec3(1.0f - m.stretch * 0.5f, 1.0f + m.stretch, 1.0f - m.stretch * 0.5f));
  pose.swing = m.swing;
  return pose;
}

platform::Quat LimbSwing(std::string_view boneName, float swing) {
  const bool arm = Contains(boneName, "arm"), leg = Contains(boneName, "leg");
  const bool left = Contains(boneName, "left"), right = Contains(boneName, "right");
  // `left == right` holds when the name gives neither side or both, so such bones stay still.
  if ((!arm && !leg) || left == right) return platform::kIdentityRotation;
  // Left leg and right arm get +1, right leg and left arm -1.
  const float sign = (left == leg) ? 1.0f : -1.0f;
  return glm::angleAxis(sign * swing, Vec3(1, 0, 0));
}

}  // namespace render
