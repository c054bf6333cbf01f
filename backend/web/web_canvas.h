// backend/web/ The browser: the page's canvas and its touch, mouse and keys, localStorage
// preferences and the data folder kept in IndexedDB.
// May include: platform/ and emscripten.

#pragma once

#include <emscripten/html5_webgl.h>

#include "platform/callback.h"
#include "platform/input.h"
#include "platform/math.h"

namespace platform {

struct ScreenInsets;

// The page's full-screen canvas with a WebGL2 context, its touch and mouse input, and the tab's
// visibility. Browser builds only.
//
// A press always ends: a button let go outside the page (which the page never hears of), a lost
// pointer capture, a window losing focus or a hidden tab all release it, so the player never
// walks on with a finger nobody holds.
class WebCanvas {
 public:
  // False, with a log line, when the browser offers no WebGL2.
  bool Open(const char* selector = "#canvas");
  // Changes of the primary pointer (the first finger, or the mouse) go to `input` from now on, in
  // canvas pixels from the bottom-left corner, with the number of fingers on the screen after
  // each.
  void SendPointerTo(Input& input) { pointer_ = &input; }
  // Called with false when the tab is hidden and true when it shows again.
  void SetVisibilityListener(platform::Callback<void(bool visible)> listener) {
    visibility_ = std::move(listener);
  }
  // Called with false when the browser takes the GPU context away (phones do when short of
  // memory or backgrounded) and with true once it is back, current and empty.
  void SetContextListener(platform::Callback<void(bool restored)> listener) {
    context_ = std::move(listener);
  }
  // Ends the press in progress, if any, where the pointer was last seen.
  void ReleasePointer();

  // The arrow keys and WASD go to `input` from now on; when the page loses the keyboard they are
  // all let go.
  void SendKeysTo(Input& input);
  // The page's safe-area insets (notches, rounded corners, the home bar) in canvas pixels.
  ScreenInsets SafeInsets() const;

  // Matches the drawing buffer to the canvas's size on the page (device pixels, capped so that
  // phones with very dense screens keep their frame rate; the page's fitCanvas keeps the rule).
  // Call once per frame.
  void FitToPage();
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  friend struct WebCanvasEvents;
  Vec2 ToPixels(double cssX, double cssY) const;
  void Emit(PointerEventType type, Vec2 pixels, int touches);

  Input* pointer_ = nullptr;
  platform::Callback<void(bool)> visibility_;
  platform::Callback<void(bool)> context_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl_ = 0;
  int width_ = 1, height_ = 1;
  double cssWidth_ = 1.0, cssHeight_ = 1.0;
  int primaryTouch_ = -1;
  Vec2 lastPrimary_{0.0f};  // identifier of the finger that drives the pointer, -1 when none
  bool mouseHeld_ = false;
  Input* keys_ = nullptr;
};

}  // namespace platform
