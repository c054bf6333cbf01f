#include "render/character_pose.h"

#include <gtest/gtest.h>

namespace render {
namespace {

// Limbs on each side swing opposite, and arms opposite the leg on their side; other bones stay.
TEST(CharacterPoseTest, LimbSwingFollowsTheBoneNames) {
  struct Case {
    const char* bone;
    float sign;  // of the rotation about x for a positive swing; 0 for none
  };
  const Case cases[] = {
      {"Left Leg", 1},  {"Right Leg", -1}, {"Left Arm", -1}, {"right_arm", 1},
      {"LeftUpLeg", 1}, {"Head", 0},       {"Leg", 0},       {"Left Right Arm", 0},
  };
  for (const Case& c : cases) {
    const platform::Quat q = LimbSwing(c.bone, 0.5f);
    const float angle = 2.0f * std::atan2(q.x, q.w);  // about x only
    EXPECT_NEAR(angle, 0.5f * c.sign, 1e-5f) << c.bone;
    EXPECT_NEAR(q.y, 0.0f, 1e-6f);
    EXPECT_NEAR(q.z, 0.0f, 1e-6f);
  }
}

}  // namespace
}  // namespace render
