#include "player/keep_on_screen.h"

#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/screen.h"
#include "tests/core/market_world.h"

namespace market {
namespace {

using platform::Vec3;

constexpr float kHalfWidth = 0.5f;
constexpr float kReach = 0.8f;
constexpr float kDepth = 10.0f;

enum class Slide { None, Some, Reach };

struct Place {
  const char* what;
  float screenX;  // the label's place, as a share of the screen's width
  Slide slide;
  bool whole;  // both its ends on the screen afterwards
};
void PrintTo(const Place& c, std::ostream* os) {
  *os << c.what;
}

// A label hanging at a booth `kDepth` in front of the camera, at a point across the screen.
class KeepOnScreenTest : public ::testing::Test {
 protected:
  KeepOnScreenTest() {
    world.camera->lockUpdate = true;
    world.Frame();
    platform::Transform& label =
        world.engine.scene().Create("Count", &booth.transform()).transform();
    label.SetLocalPosition(kRest);
    keep = label.gameObject().AddComponent<KeepOnScreen>();
    keep->halfWidth = kHalfWidth;
    keep->reach = kReach;
  }
  const platform::Camera& camera() const { return *platform::Camera::main(); }
  // Puts the booth where its label's place shows at this share of the screen's width.
  void PlaceAt(float screenX) {
    const float width = static_cast<float>(platform::Screen::width());
    const float height = static_cast<float>(platform::Screen::height());
    booth.transform().SetPosition(
        camera().ScreenToWorldPoint(Vec3(screenX * width, 0.5f * height, kDepth)) - kRest);
  }
  Vec3 place() const { return booth.transform().TransformPoint(kRest); }
  Vec3 label() const { return keep->transform().position(); }

  static constexpr Vec3 kRest{0.0f, 2.0f, 0.0f};
  testing::MarketWorld world;
  platform::GameObject& booth = world.engine.scene().Create("Booth");
  platform::Ref<KeepOnScreen> keep;
};

class KeepOnScreenPlaceTest : public KeepOnScreenTest,
                              public ::testing::WithParamInterface<Place> {};

TEST_P(KeepOnScreenPlaceTest, SlidesAwayFromAnEdgeAsFarAsItsReach) {
  PlaceAt(GetParam().screenX);
  world.Frame();
  const Vec3 across = camera().transform().right();
  const Vec3 moved = label() - place();
  const float slid = glm::length(moved);
  switch (GetParam().slide) {
    case Slide::None:
      EXPECT_EQ(slid, 0.0f);
      break;
    case Slide::Some:
      EXPECT_GT(slid, 0.05f);
      EXPECT_LT(slid, kReach - 0.05f);
      break;
    case Slide::Reach:
      EXPECT_NEAR(slid, kReach, 1e-4f);
      break;
  }
  // Only ever across the screen, toward its middle.
  EXPECT_NEAR(glm::length(moved - across * glm::dot(moved, across)), 0.0f, 1e-4f);
  EXPECT_LE(glm::dot(moved, across) * (GetParam().screenX - 0.5f), 0.0f);
  const float width = static_cast<float>(platform::Screen::width());
  const float left = camera().WorldToScreenPoint(label() - across * kHalfWidth).x;
  const float right = camera().WorldToScreenPoint(label() + across * kHalfWidth).x;
  EXPECT_EQ(left >= 0.0f && right <= width, GetParam().whole) << left << " .. " << right;
}

INSTANTIATE_TEST_SUITE_P(Places, KeepOnScreenPlaceTest,
                         ::testing::Values(Place{"middle", 0.5f, Slide::None, true},
                                           Place{"clearOfTheRight", 0.85f, Slide::None, true},
                                           Place{"onTheRightEdge", 0.99f, Slide::Some, true},
                                           Place{"onTheLeftEdge", 0.01f, Slide::Some, true},
                                           Place{"pastTheRightEdge", 1.3f, Slide::Reach, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// Once its place is clear of the edge again the label is back on it, wherever the booth went.
TEST_F(KeepOnScreenTest, ReturnsToItsPlaceClearOfTheEdge) {
  PlaceAt(0.99f);
  world.Frame();
  ASSERT_GT(glm::length(label() - place()), 0.05f);
  PlaceAt(0.4f);
  world.Frame();
  EXPECT_NEAR(glm::length(label() - place()), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(keep->transform().localPosition() - kRest), 0.0f, 1e-6f);
}

}  // namespace
}  // namespace market
