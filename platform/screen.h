#pragma once

#include "platform/engine.h"

namespace platform {

// Pixels at each edge of the screen that the system covers or rounds off (a notch, a camera
// cut-out, the home bar); the rest is the safe area, where controls and text stay readable and
// reachable.
struct ScreenInsets {
  float left = 0.0f;
  float bottom = 0.0f;
  float right = 0.0f;
  float top = 0.0f;

  bool operator==(const ScreenInsets&) const = default;
};

// Size of the drawing surface in pixels and its safe area, kept by each engine. The window or
// browser back end sets them (also on resize); headless runs take the size from the command line.
// Portrait phone size until told otherwise.
//
// Game code uses the static calls, which reach the current engine's screen. With no engine
// running they read the default size and no insets, and changes are logged and ignored.
class Screen : public EngineSystem {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

  explicit Screen(Engine&) {}

  // Inline: read many times a frame.
  static int width() {
    const Screen* screen = Current();
    return screen ? screen->width_ : kDefaultWidth;
  }
  static int height() {
    const Screen* screen = Current();
    return screen ? screen->height_ : kDefaultHeight;
  }
  // Width over height.
  static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }
  // A size below one pixel (a minimised window) is logged and ignored, so ratios stay finite.
  static void SetSize(int width, int height);

  // The insets as the back end last reported them, limited so the safe area keeps at least half
  // of each side of the current screen: a wild report cannot squeeze the overlay to nothing.
  static ScreenInsets safeInsets();
  // Values that are not finite or below zero are logged and the insets stay as they were.
  static void SetSafeInsets(ScreenInsets insets);

 private:
  // The current engine's screen; with no engine running there is none to size, and readers see
  // a screen of the default size.
  static Screen* Current() {
    return Engine::HasCurrent() ? &Engine::Current().Get<Screen>() : nullptr;
  }

  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  ScreenInsets insets_;
};

}  // namespace platform
