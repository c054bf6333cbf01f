#include "render/view_bounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

namespace render {
namespace {

using platform::Mat4;
using platform::Vec3;

// A camera 10 up at the origin's south, looking at the origin.
Mat4 View() {
  const Mat4 projection = glm::perspective(glm::radians(60.0f), 0.5625f, 0.3f, 200.0f);
  return projection * glm::lookAt(Vec3(0, 10, -10), Vec3(0, 0, 0), Vec3(0, 1, 0));
}

Bounds Box(Vec3 centre, float half) {
  return {centre - Vec3(half), centre + Vec3(half)};
}

TEST(ViewBoundsTest, TellsBoxesOutOfViewFromThoseInIt) {
  struct Case {
    std::string name;
    Bounds box;
    bool outside;
  };
  const std::vector<Case> cases = {
      {"at the middle of the view", Box({0, 0, 0}, 1), false},
      {"behind the camera", Box({0, 10, -30}, 1), true},
      {"far to the side", Box({40, 0, 0}, 1), true},
      {"beyond the far plane", Box({0, 0, 400}, 1), true},
      // No corner is in view, yet the box spans the whole view.
      {"a floor wider than the view", Box({0, 0, 0}, 100), false},
      {"across the edge of the view", Box({7, 0, 0}, 3), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OutsideView(c.box, View()), c.outside);
  }
}

TEST(ViewBoundsTest, AShadowCanReachTheViewFromAThingOutsideIt) {
  // A tall pole just past the side of the view, with the light slanting towards the middle.
  const Bounds pole = {{14, 0, 0}, {15, 20, 1}};
  ASSERT_TRUE(OutsideView(pole, View()));
  const Vec3 light = glm::normalize(Vec3(-1, -1, 0));
  const Bounds shadow = WithShadow(pole, light, 0.0f);
  EXPECT_FALSE(OutsideView(shadow, View()));
  EXPECT_NEAR(shadow.low.x, -6.0f, 1e-4f);  // the pole's top lands 20 towards -x
  EXPECT_EQ(shadow.high, pole.high);
}

// The placed box holds every placed corner of the local box and is no larger than they are.
TEST(ViewBoundsTest, APlacedBoxIsTheBoxAroundThePlacedCorners) {
  const Bounds local = BoxAround({{-1, 0, -2}, {1, 3, 2}, {0, 1, 0}});
  ASSERT_EQ(local.low, Vec3(-1, 0, -2));
  ASSERT_EQ(local.high, Vec3(1, 3, 2));
  const Mat4 moved = glm::translate(Mat4(1.0f), Vec3(5, 0, -1));
  struct Case {
    std::string name;
    Mat4 model;
  };
  const std::vector<Case> cases = {
      {"moved", moved},
      {"turned a quarter", glm::rotate(moved, glm::radians(90.0f), Vec3(0, 1, 0))},
      {"tipped and turned",
       glm::rotate(glm::rotate(moved, 0.7f, Vec3(1, 0, 0)), 0.3f, Vec3(0, 0, 1))},
      {"mirrored and squashed", glm::scale(moved, Vec3(-2, 0.5f, 1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Vec3> corners;
    for (int i = 0; i < 8; ++i)
      corners.push_back(Vec3(c.model * platform::Vec4((i & 1) ? local.high.x : local.low.x,
                                                      (i & 2) ? local.high.y : local.low.y,
                                                      (i & 4) ? local.high.z : local.low.z, 1)));
    const Bounds expected = BoxAround(corners);
    const Bounds placed = Placed(local, c.model);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(placed.low[axis], expected.low[axis], 1e-4f);
      EXPECT_NEAR(placed.high[axis], expected.high[axis], 1e-4f);
    }
  }
}

// The top corners of a view pitched down hold its shallowest rays: a view 45 degrees down with a
// 60 degree field reaches 15 degrees below level at its top edge's middle and less at the
// corners, where the rays also lean sideways.
TEST(ViewBoundsTest, TellsWhetherEveryRayPointsDownSteeply) {
  const auto view = [](Vec3 eye, float aspect) {
    const Mat4 projection = glm::perspective(glm::radians(60.0f), aspect, 0.3f, 200.0f);
    const Vec3 up = eye.x == 0 && eye.z == 0 ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    return projection * glm::lookAt(eye, Vec3(0, 0, 0), up);
  };
  const float sin15 = std::sin(glm::radians(15.0f));
  struct Case {
    std::string name;
    Vec3 eye;
    float aspect;
    float sine;
    bool descends;
  };
  const std::vector<Case> cases = {
      {"straight down", {0, 10, 0}, 0.5625f, 0.8f, true},
      {"45 down, nearly as steep as its top edge's middle",
       {0, 10, -10},
       0.01f,
       sin15 * 0.98f,
       true},
      {"45 down, the top edge's middle too shallow", {0, 10, -10}, 0.01f, sin15 * 1.02f, false},
      {"45 down and wide: the top corners too shallow", {0, 10, -10}, 2.0f, sin15 * 0.98f, false},
      {"level, at the horizon", {0, 0, -10}, 0.5625f, 0.01f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EveryRayDescends(view(c.eye, c.aspect), c.sine), c.descends);
  }
}

}  // namespace
}  // namespace render
