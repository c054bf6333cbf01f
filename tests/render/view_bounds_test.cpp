#include "render/view_bounds.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace render
