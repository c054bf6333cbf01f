#pragma once

namespace platform {

// Size of the drawing surface in pixels. The window or browser back end sets it (also on resize);
// headless runs take it from the command line. Portrait phone size until told otherwise.
class Screen {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

  static int width();
  static int height();
  // Width over height.
  static float aspect();
  // A size below one pixel (a minimised window) is logged and ignored, so ratios stay finite.
  static void SetSize(int width, int height);
};

}  // namespace platform
