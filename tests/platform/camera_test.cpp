/*
 * Checks that the camera's conversions between world, screen pixel, view size and clip space agree
 * with one another and with figures worked out here from the lens. MakeCamera puts a camera into
 * the scene of an engine that lives as long as one test. Screen is static, outside that engine, so
 * a test whose figures depend on the picture's size sets it before asking the camera. The last two
 * tests turn from geometry to state: which camera counts as main, and what Screen does with an
 * empty size.
 */
#include "platform/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/screen.h"

namespace platform {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  Camera& MakeCamera(Vec3 position, Quat rotation, float fov = 60.0f) {
    GameObject& go = engine.scene().Create("Camera");
    go.transform().SetPositionAndRotation(position, rotation);
    Camera& camera = go.AddComponent<Camera>();
    camera.fieldOfView = fov;
    return camera;
  }

  Engine engine;
};

TEST_F(CameraTest, ScreenToWorldAndBackReturnsThePixelAndDepth) {
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{1080, 1920}, {1920, 1080}, {800, 600}, {1, 1}};
  const float depths[] = {0.3f, 1.0f, 10.0f, 250.0f};
  Camera& camera = MakeCamera({3, 10, -7}, EulerDegrees({45, 30, 5}), 50.0f);
  for (const Size& size : sizes) {
    Screen::SetSize(size.w, size.h);
    const Vec2 pixels[] = {{0, 0},
                           {size.w * 0.5f, size.h * 0.5f},
                           {static_cast<float>(size.w), static_cast<float>(size.h)},
                           {size.w * 0.1f, size.h * 0.8f}};
    for (float depth : depths) {
      for (Vec2 pixel : pixels) {
        const Vec3 world = camera.ScreenToWorldPoint(Vec3(pixel, depth));
        const Vec3 back = camera.WorldToScreenPoint(world);
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " depth " << depth
                                        << " pixel " << pixel.x << "," << pixel.y);
        // The allowance grows with the picture because float error grows with the pixel's number:
        // 0.028 at 800 wide, 0.039 at 1920.
        EXPECT_NEAR(back.x, pixel.x, 0.02f + size.w * 1e-5f);
        EXPECT_NEAR(back.y, pixel.y, 0.02f + size.h * 1e-5f);
        EXPECT_NEAR(back.z, depth, depth * 1e-4f);
      }
    }
  }
}

// Asked in turn at the depths of two users, and after the lens or the screen changed, the view's
// size is the one the lens gives there and then.
TEST_F(CameraTest, ViewSizeFollowsDepthLensAndScreen) {
  struct Step {
    float depth;
    float fov;
    int w, h;
  };
  // Neighbouring steps differ in one input only: depth, depth back, lens, screen, depth again. A
  // size remembered under too few of these inputs would come back stale in one of them.
  const Step steps[] = {{1.0f, 60.0f, 1000, 2000}, {0.31f, 60.0f, 1000, 2000},
                        {1.0f, 60.0f, 1000, 2000}, {1.0f, 40.0f, 1000, 2000},
                        {1.0f, 40.0f, 2000, 1000}, {0.31f, 40.0f, 2000, 1000}};
  Camera& camera = MakeCamera({0, 0, 0}, kIdentityRotation);
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.depth << " at " << s.fov << " on " << s.w << "x" << s.h);
    camera.fieldOfView = s.fov;
    Screen::SetSize(s.w, s.h);
    // Half the height lies opposite half the angle: at depth 1 and 60 degrees this is 2 * tan(30°)
    // = 1.1547, and on 1000x2000 the width is half of that, 0.5774.
    const float height = 2.0f * s.depth * std::tan(glm::radians(s.fov) * 0.5f);
    const Vec2 view = camera.ViewSizeAtDistance(s.depth);
    EXPECT_NEAR(view.y, height, 1e-5f);
    EXPECT_NEAR(view.x, height * s.w / s.h, 1e-5f);
  }
}

// Round trips cannot see a lens that is wrong the same way in both directions; these can.
TEST_F(CameraTest, WorldPointsLandWhereTheLensPutsThem) {
  Screen::SetSize(1000, 2000);
  const Quat turn = EulerDegrees({20, -40, 0});
  Camera& camera = MakeCamera({1, 2, 3}, turn, 60.0f);
  const Vec3 eye = camera.transform().position();
  const Vec3 f = camera.transform().forward(), r = camera.transform().right(),
             u = camera.transform().up();
  const float halfHeight = std::tan(glm::radians(30.0f)) * 4.0f;  // at depth 4
  const float halfWidth = halfHeight * 0.5f;                      // aspect 1000 / 2000
  struct Case {
    const char* what;
    Vec3 world;
    Vec3 screen;
  };
  // Pixels count from the bottom left with y upwards, so the top edge expects y = 2000. The third
  // number is the distance along the camera's forward: the corner point stays at 4 although it is
  // about 4.76 from the eye.
  const Case cases[] = {
      {"straight ahead", eye + f * 4.0f, {500, 1000, 4}},
      {"top edge", eye + f * 4.0f + u * halfHeight, {500, 2000, 4}},
      {"right edge", eye + f * 4.0f + r * halfWidth, {1000, 1000, 4}},
      {"bottom left", eye + f * 4.0f - r * halfWidth - u * halfHeight, {0, 0, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec3 s = camera.WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 0.05f);
    EXPECT_NEAR(s.y, c.screen.y, 0.05f);
    EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
  }
  EXPECT_LT(camera.WorldToScreenPoint(eye - f * 2.0f).z, 0.0f) << "behind the camera";
  const Vec2 view = camera.ViewSizeAtDistance(4.0f);
  EXPECT_NEAR(view.y, 2.0f * halfHeight, 1e-4f);
  EXPECT_NEAR(view.x, 2.0f * halfWidth, 1e-4f);
}

TEST_F(CameraTest, MatricesMapForwardToNegativeEyeZAndNearFarToDepthRange) {
  Camera& camera = MakeCamera({0, 5, 0}, EulerDegrees({0, 90, 0}));  // looking along +x
  camera.nearClipPlane = 0.5f;
  camera.farClipPlane = 100.0f;
  const Mat4 viewProjection = camera.projectionMatrix() * camera.viewMatrix();
  // The point is 10 along the line of sight, and the -10 shows that view space looks down its
  // negative z.
  const Vec4 eye = camera.viewMatrix() * Vec4(10, 5, 0, 1);
  EXPECT_NEAR(eye.z, -10.0f, 1e-4f);
  const Vec4 atNear = viewProjection * Vec4(0.5f, 5, 0, 1);
  const Vec4 atFar = viewProjection * Vec4(100.0f, 5, 0, 1);
  // After the divide by w the near plane is at -1 and the far plane at 1, as in OpenGL; a range of
  // 0 to 1 would fail here.
  EXPECT_NEAR(atNear.z / atNear.w, -1.0f, 1e-4f);
  EXPECT_NEAR(atFar.z / atFar.w, 1.0f, 1e-3f);
  // The camera's right (world −z here) is on the right of the picture.
  const Vec4 right = viewProjection * Vec4(10, 5, -1, 1);
  EXPECT_GT(right.x / right.w, 0.0f);
}

TEST_F(CameraTest, RayStartsOnTheNearPlaneAndPassesUnderThePixel) {
  Camera& camera = MakeCamera({0, 8, -6}, EulerDegrees({50, 0, 0}));
  camera.nearClipPlane = 0.3f;
  const Vec2 pixel(200, 1500);
  const Ray ray = camera.ScreenPointToRay(pixel);
  EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
  // The z of a screen point is its depth, so this puts the origin on the near plane and not at the
  // eye.
  EXPECT_NEAR(camera.WorldToScreenPoint(ray.origin).z, 0.3f, 1e-4f);
  const Vec3 far = camera.ScreenToWorldPoint(Vec3(pixel, 20.0f));
  const Vec3 toFar = glm::normalize(far - ray.origin);
  EXPECT_NEAR(glm::dot(toFar, ray.direction), 1.0f, 1e-5f);
}

TEST_F(CameraTest, MainIsTheFirstCameraStillEnabled) {
  // Main is asked for without an engine, so null here also shows that no camera of an earlier test
  // is still listed.
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = MakeCamera({}, kIdentityRotation);
  Camera& second = MakeCamera({}, kIdentityRotation);
  EXPECT_EQ(Camera::main(), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &second);
  first.SetEnabled(true);
  EXPECT_EQ(Camera::main(), &second) << "re-enabling queues it behind";
  // Switching off the object must take its camera out of the running just as SetEnabled(false)
  // does, which leaves first, queued behind it.
  second.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), &first);
  engine.scene().DestroyImmediate(first.gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ScreenKeepsItsSizeWhenGivenAnEmptyOne) {
  Screen::SetSize(640, 480);
  // Cleared after the valid size, so that the one line counted below comes from the refused call.
  Log::Clear();
  Screen::SetSize(0, 480);
  EXPECT_EQ(Screen::width(), 640);
  EXPECT_EQ(Screen::height(), 480);
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_NE(Log::Lines()[0].find("0x480"), std::string::npos);
}

}  // namespace
}  // namespace platform
