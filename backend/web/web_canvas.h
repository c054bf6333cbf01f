#pragma once

#include <functional>

#include "platform/input.h"
#include "platform/math.h"

namespace platform {

struct ScreenInsets;

// The page's full-screen canvas with a WebGL2 context, its touch and mouse input, and the tab's
// visibility. Browser builds only.
class WebCanvas {
 public:
  // False, with a log line, when the browser offers no WebGL2.
  bool Open(const char* selector = "#canvas");
  // Changes of the primary pointer (the first finger, or the mouse) go to `input` from now on, in
  // canvas pixels from the bottom-left corner, with the number of fingers on the screen after
  // each.
  void SendPointerTo(Input& input) { pointer_ = &input; }
  // Called with false when the tab is hidden and true when it shows again.
  void SetVisibilityListener(std::function<void(bool visible)> listener) {
    visibility_ = std::move(listener);
  }

  // The arrow keys and WASD go to `input` from now on; when the page loses the keyboard they are
  // all let go.
  void SendKeysTo(Input& input);
  // The page's safe-area insets (notches, rounded corners, the home bar) in canvas pixels.
  ScreenInsets SafeInsets() const;

  // Matches the drawing buffer to the canvas's size on the page (device pixels, capped so that
  // phones with very dense screens keep their frame rate). Call once per frame.
  void FitToPage();
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  friend struct WebCanvasEvents;
  Vec2 ToPixels(double cssX, double cssY) const;
  void Emit(PointerEventType type, Vec2 pixels, int touches);

  const char* selector_ = "#canvas";
  Input* pointer_ = nullptr;
  std::function<void(bool)> visibility_;
  int width_ = 1, height_ = 1;
  double cssWidth_ = 1.0, cssHeight_ = 1.0;
  int primaryTouch_ = -1;
  Vec2 lastPrimary_{0.0f};  // identifier of the finger that drives the pointer, -1 when none
  bool mouseHeld_ = false;
  Input* keys_ = nullptr;
};

}  // namespace platform
