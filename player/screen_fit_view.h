#pragma once

#include <optional>

#include "platform/component.h"

namespace market {

// Keeps a phone held upright seeing as much across as a landscape screen sees: the camera's
// vertical field of view opens up until the horizontal one reaches `minHorizontalFov`. Sits on
// the camera's object; the game's own screen-to-world mapping follows, as it reads the camera.
class ScreenFitView : public platform::Component {
 public:
  float verticalFov = 40.0f;  // degrees, on screens wide enough for `minHorizontalFov`
  float minHorizontalFov = 44.0f;

  // The vertical field of view, in degrees, for a screen of `aspect` (width / height).
  static float VerticalFovFor(float aspect, float verticalFov, float minHorizontalFov);

  void Start() override { Fit(); }
  void Update() override { Fit(); }

 private:
  void Fit();

  // The last field of view worked out and what it came from: the screen rarely changes shape.
  struct Fitted {
    float aspect;
    float verticalFov;
    float minHorizontalFov;
    float fieldOfView;
  };
  std::optional<Fitted> fitted_;
};

}  // namespace market
