/*
 * Steps the tutorial level and compares the JSON report on its scene with positions taken from the
 * level's own objects. One test reads a fresh start with its single arrow; the other lets a
 * simulated thumb play until the report gives a spot.
 */
#include "app/lib/tutorial_report.h"

#include <gtest/gtest.h>

#include "stations/buy_place.h"
#include "tests/tutorial/thumb_player.h"
#include "tests/tutorial/tutorial_level.h"

namespace market {
namespace {

using testing::TutorialLevel;

TEST(TutorialReportTest, NamesTheStageAndTheArrowsOfAFreshStart) {
  TutorialLevel level;
  level.Run(1.0);
  const nlohmann::json report = TutorialReport(level.engine.scene());
  EXPECT_EQ(report["stage"], 0);
  ASSERT_EQ(report["arrows"].size(), 1u);
  EXPECT_EQ(report["arrows"][0]["text"], "STAND FOR BUY");
  const platform::Vec3 pad = level.TheTutorial().buyPlaces[0]->transform().position();
  // Index 1, the arrow's y, is left unchecked; x and z must match the pad.
  EXPECT_NEAR(report["arrows"][0]["position"][0].get<double>(), pad.x, 1e-4);
  EXPECT_NEAR(report["arrows"][0]["position"][2].get<double>(), pad.z, 1e-4);
  EXPECT_TRUE(report["spot"].is_null());
}

// Walked onto the first upgrade pad, the spot is reported where the panel's button is.
TEST(TutorialReportTest, GivesTheSpotWhileAnUpgradeStepDarkensTheScreen) {
  TutorialLevel level(TutorialLevel::Opened({{"Tutorial", 1}}));
  testing::ThumbPlayer thumb(level.engine);
  nlohmann::json report;
  // The cap of 2400 frames makes a spot that does not appear fail the assertion below instead of
  // looping forever.
  for (int frame = 0; frame < 60 * 40 && TutorialReport(level.engine.scene())["spot"].is_null();
       ++frame)
    thumb.Frame();
  level.Run(0.5);  // the panel has slid in
  report = TutorialReport(level.engine.scene());
  ASSERT_FALSE(report["spot"].is_null());
  const platform::Transform& row = level.TheTutorial().upgradesGroup->transform().GetChild(0);
  const platform::Vec3 button = row.GetChild(Tutorial::kRowButton).position();
  // The expected spot is worked out from the button's present place, so the panel must have come
  // to rest before report is taken again.
  const platform::Vec2 expected = Tutorial::GetUIPos({button.x, button.y});
  EXPECT_NEAR(report["spot"][0].get<double>(), expected.x, 1e-5);
  EXPECT_NEAR(report["spot"][1].get<double>(), expected.y, 1e-5);
  EXPECT_GT(expected.x, 0.5f) << "the buy button is on the row's right";
  EXPECT_LT(expected.x, 1.0f);
}

}  // namespace
}  // namespace market
