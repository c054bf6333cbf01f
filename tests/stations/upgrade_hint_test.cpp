/*
 * Checks the pulsing marker of an upgrade place by stepping a bare engine and watching the
 * marker's scale. The fixture records the resting size with Rest before any Show, and the tests
 * keep one tween across showings to see when the pulse restarts and when it carries on.
 */
#include "stations/upgrade_hint.h"

#include <gtest/gtest.h>

#include "platform/engine.h"

namespace market {
namespace {

using platform::Vec3;

// An upgrade place with its marker, resting at half size.
struct HintFixture {
  HintFixture() {
    marker.transform().SetLocalScale(Vec3(0.5f));
    marker.SetActive(false);
    hint.Rest(marker);
  }
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f)
      engine.Step(1.0 / 60.0);
  }
  float size() const { return marker.transform().localScale().x; }

  // The order of these members matters: the place needs the engine's scene, and the marker needs
  // the place as its parent.
  platform::Engine engine;
  platform::GameObject& place = engine.scene().Create("Upgrade Place");
  platform::GameObject& marker = engine.scene().Create("Marker", &place.transform());
  platform::Tween pulse;
  UpgradeHint hint{1.0f, 0.5f};
};

TEST(UpgradeHintTest, EachShowingPulsesFromTheRestingSize) {
  HintFixture f;
  // The marker is hidden while swollen above 0.6, so the second round fails if that size were
  // taken as the new rest instead of 0.5.
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    f.hint.Show(f.marker, f.pulse, true);
    ASSERT_TRUE(f.marker.activeSelf());
    EXPECT_FLOAT_EQ(f.size(), 0.5f);
    f.Run(0.25f);
    EXPECT_GT(f.size(), 0.6f) << "on its way to the peak";
    f.hint.Show(f.marker, f.pulse, false);
    EXPECT_FALSE(f.marker.activeSelf());
  }
}

TEST(UpgradeHintTest, ShowingAgainWhileShownKeepsThePulseGoing) {
  HintFixture f;
  f.hint.Show(f.marker, f.pulse, true);
  f.Run(0.25f);
  const float size = f.size();
  f.hint.Show(f.marker, f.pulse, true);
  EXPECT_FLOAT_EQ(f.size(), size) << "not restarted from rest";
}

TEST(UpgradeHintTest, KeepsPulsingAfterItsPlaceIsHiddenAndShownAgain) {
  HintFixture f;
  f.hint.Show(f.marker, f.pulse, true);
  f.Run(0.1f);
  f.place.SetActive(false);
  f.Run(0.1f);
  f.place.SetActive(true);
  // Sampled after the place is back, so only movement from here on counts.
  const float before = f.size();
  f.Run(0.1f);
  EXPECT_NE(f.size(), before);
}

}  // namespace
}  // namespace market
