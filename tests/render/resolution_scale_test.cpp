#include "render/resolution_scale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace render {
namespace {

struct Spell {
  double frameSeconds;
  double seconds;  // how long the spell lasts
};

float Play(ResolutionScale& resolution, const std::vector<Spell>& spells) {
  for (const Spell& spell : spells)
    for (double t = 0.0; t < spell.seconds; t += spell.frameSeconds)
      resolution.Update(spell.frameSeconds);
  return resolution.scale();
}

constexpr double kSmooth = 1.0 / 60.0;
constexpr double kSlow = 1.0 / 30.0;

TEST(ResolutionScaleTest, FollowsTheFramesItIsFed) {
  struct Case {
    std::string name;
    std::vector<Spell> spells;
    float scale;
  };
  const std::vector<Case> cases = {
      {"smooth frames keep the full resolution", {{kSmooth, 10}}, 1.0f},
      {"one slow window drops one step", {{kSlow, 30 * kSlow}}, ResolutionScale::kStep},
      {"slow frames go on down to the lowest", {{kSlow, 20}}, ResolutionScale::kLowest},
      // A phone drawing a full-resolution screen at ten frames a second.
      {"far slower frames reach the lowest within two seconds",
       {{0.1, 2.05}},
       ResolutionScale::kLowest},
      {"pauses are not slow frames", {{kSmooth, 1}, {2.0, 20}, {kSmooth, 1}}, 1.0f},
      // One late frame among smooth ones.
      {"a few late frames are borne", {{kSmooth, 0.5}, {kSlow, kSlow}, {kSmooth, 0.5}}, 1.0f},
      {"a calm spell after a drop goes back up", {{kSlow, 30 * kSlow}, {kSmooth, 2.5}}, 1.0f},
      {"a short calm spell does not",
       {{kSlow, 30 * kSlow}, {kSmooth, 1.5}},
       ResolutionScale::kStep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResolutionScale resolution;
    EXPECT_NEAR(Play(resolution, c.spells), c.scale, 1e-4f);
  }
}

TEST(ResolutionScaleTest, TheStepDownGrowsWithTheOvershoot) {
  struct Case {
    double frameSeconds;
    float lowest, highest;  // where the first step down ends
  };
  // The pixels' cost goes with the square of the scale; the step aims just inside the miss line.
  const std::vector<Case> cases = {
      {1.0 / 35.0, ResolutionScale::kStep, ResolutionScale::kStep},
      {1.0 / 15.0, 0.6f, 0.63f},
      {1.0 / 12.0, 0.53f, 0.56f},
      {0.25, ResolutionScale::kLowest, ResolutionScale::kLowest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frameSeconds);
    ResolutionScale resolution;
    float scale = 1.0f;
    for (int frame = 0; frame < 60 && scale == 1.0f; ++frame)
      scale = resolution.Update(c.frameSeconds);
    EXPECT_GE(scale, c.lowest - 1e-4f);
    EXPECT_LE(scale, c.highest + 1e-4f);
  }
}

TEST(ResolutionScaleTest, AFailedRiseWaitsTwiceAsLongBeforeTheNext) {
  ResolutionScale resolution;
  Play(resolution, {{kSlow, 30 * kSlow}, {kSmooth, 2.5}});
  ASSERT_EQ(resolution.scale(), 1.0f);
  // Full resolution is too much again.
  EXPECT_NEAR(Play(resolution, {{kSlow, 30 * kSlow}}), ResolutionScale::kStep, 1e-4f);
  EXPECT_NEAR(Play(resolution, {{kSmooth, 3.0}}), ResolutionScale::kStep, 1e-4f);
  EXPECT_EQ(Play(resolution, {{kSmooth, 1.5}}), 1.0f);
}

}  // namespace
}  // namespace render
