#pragma once

#include "platform/engine.h"

namespace platform {

// Size of the drawing surface in pixels, kept by each engine. The window or browser back end sets
// it (also on resize); headless runs take it from the command line. Portrait phone size until
// told otherwise.
//
// Game code uses the static calls, which reach the current engine's screen.
class Screen : public EngineSystem {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

  explicit Screen(Engine&) {}

  static int width();
  static int height();
  // Width over height.
  static float aspect();
  // A size below one pixel (a minimised window) is logged and ignored, so ratios stay finite.
  static void SetSize(int width, int height);

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
};

}  // namespace platform
