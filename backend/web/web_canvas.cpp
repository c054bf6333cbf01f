#include "backend/web/web_canvas.h"

#include <emscripten/em_js.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/screen.h"

namespace platform {

struct WebCanvasEvents {
  static EM_BOOL Touch(int type, const EmscriptenTouchEvent* event, void* data) {
    auto& canvas = *static_cast<WebCanvas*>(data);
    // The event lists every finger on the screen; on an end, the changed ones are lifting.
    const bool ending = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    int down = 0;
    for (int i = 0; i < event->numTouches; ++i)
      if (!ending || !event->touches[i].isChanged) ++down;
    for (int i = 0; i < event->numTouches; ++i) {
      const EmscriptenTouchPoint& t = event->touches[i];
      if (!t.isChanged) continue;
      Vec2 p = canvas.ToPixels(t.targetX, t.targetY);
      if (type == EMSCRIPTEN_EVENT_TOUCHSTART && canvas.primaryTouch_ < 0) {
        canvas.primaryTouch_ = t.identifier;
        canvas.lastPrimary_ = p;
        canvas.Emit(PointerEventType::Down, p, down);
      } else if (t.identifier == canvas.primaryTouch_) {
        bool ended = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
        if (ended) canvas.primaryTouch_ = -1;
        canvas.lastPrimary_ = p;
        canvas.Emit(ended ? PointerEventType::Up : PointerEventType::Move, p, down);
      } else {
        // Another finger came or went: the count matters to the stick even if nothing moved.
        canvas.Emit(PointerEventType::Move, canvas.lastPrimary_, down);
      }
    }
    return EM_TRUE;  // no page scrolling or zooming under the game
  }

  static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* event, void* data) {
    auto& canvas = *static_cast<WebCanvas*>(data);
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    Vec2 p = canvas.ToPixels(event->targetX, event->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
      canvas.mouseHeld_ = true;
      canvas.lastPrimary_ = p;
      canvas.Emit(PointerEventType::Down, p, 1);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && canvas.mouseHeld_) {
      canvas.mouseHeld_ = false;
      canvas.Emit(PointerEventType::Up, p, 0);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
      canvas.lastPrimary_ = p;
      // The button came up where the page could not hear it: the first move says so.
      if (canvas.mouseHeld_ && (event->buttons & 1) == 0) {
        canvas.ReleasePointer();
      } else {
        canvas.Emit(PointerEventType::Move, p, canvas.mouseHeld_ ? 1 : 0);
      }
    }
    return EM_TRUE;
  }

  static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
    auto& canvas = *static_cast<WebCanvas*>(data);
    if (event->hidden) canvas.ReleasePointer();
    if (event->hidden && canvas.keys_) canvas.keys_->ReleaseAllKeys();
    if (canvas.visibility_) canvas.visibility_(!event->hidden);
    return EM_FALSE;
  }

  // By the key's place on the keyboard (its code), so WASD stays under the left hand on any layout.
  static std::optional<KeyCode> GameKey(const char* code) {
    static constexpr struct {
      const char* code;
      KeyCode key;
    } kKeys[] = {{"ArrowLeft", KeyCode::LeftArrow},
                 {"ArrowRight", KeyCode::RightArrow},
                 {"ArrowUp", KeyCode::UpArrow},
                 {"ArrowDown", KeyCode::DownArrow},
                 {"KeyW", KeyCode::W},
                 {"KeyA", KeyCode::A},
                 {"KeyS", KeyCode::S},
                 {"KeyD", KeyCode::D}};
    for (const auto& k : kKeys)
      if (std::strcmp(code, k.code) == 0) return k.key;
    return std::nullopt;
  }

  static EM_BOOL Key(int type, const EmscriptenKeyboardEvent* event, void* data) {
    auto& canvas = *static_cast<WebCanvas*>(data);
    const std::optional<KeyCode> key = GameKey(event->code);
    if (!key || !canvas.keys_) return EM_FALSE;
    // A repeat of a held key says it is still down: that also puts back a key the game let go
    // of when the page lost the keyboard for a moment.
    canvas.keys_->PushKey({*key, type == EMSCRIPTEN_EVENT_KEYDOWN});
    return EM_TRUE;  // the arrows would scroll the page
  }

  static EM_BOOL Blur(int, const EmscriptenFocusEvent*, void* data) {
    auto& canvas = *static_cast<WebCanvas*>(data);
    canvas.ReleasePointer();
    if (canvas.keys_) canvas.keys_->ReleaseAllKeys();
    return EM_FALSE;
  }

  static EM_BOOL ContextLost(int, const void*, void* data) {
    auto& canvas = *static_cast<WebCanvas*>(data);
    if (canvas.context_) canvas.context_(false);
    return EM_TRUE;  // the browser gives a context back only to a page that asked to wait for it
  }

  static EM_BOOL ContextRestored(int, const void*, void* data) {
    auto& canvas = *static_cast<WebCanvas*>(data);
    emscripten_webgl_make_context_current(canvas.gl_);
    if (canvas.context_) canvas.context_(true);
    return EM_TRUE;
  }
};

namespace {

// The bodies are JavaScript, which the C++ formatter would mangle.
// clang-format off

// The context the page made on the game's canvas (web/page.js picks its attributes), or made now
// when the page's early try failed, registered with the runtime's GL layer: its handle, or 0
// when WebGL 2 does not start. WebGL2's core has all the renderer uses, so no extension is
// turned on up front (each costs a round trip to the GPU process).
EM_JS(int, market_adopt_page_gl, (), {
  var gl = Module['gl'] || Module['openGl']();
  Module['gl'] = null;
  if (!gl) return 0;
  return GL.registerContext(gl, {majorVersion: 2, minorVersion: 0, enableExtensionsByDefault: 0});
});

// Whether the page found WebGL drawing in software, and so made the context without multisampling.
EM_JS(int, market_page_gl_is_software, (), {
  return Module['softwareGl'] ? 1 : 0;
});

// A lost pointer capture or a cancelled pointer ends the press; the page's pointer events are not
// part of Emscripten's event callbacks.
EM_JS(void, market_listen_for_pointer_loss, (), {
  var release = function() { _market_release_pointer(); };
  Module['canvas'].addEventListener('lostpointercapture', release);
  Module['canvas'].addEventListener('pointercancel', release);
});

// The page fits the canvas to its box (page.js fitCanvas), which also sizes it before the page's
// early context is made: CSS width and height, then the canvas's own, into `out`.
EM_JS(void, market_fit_canvas, (double* out), {
  var fit = Module['fitCanvas']();
  for (var i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = fit[i];
});

// The CSS safe-area insets in CSS pixels, read off a hidden probe that pads itself by them
// (left, bottom, right, top into `out`).
EM_JS(void, market_safe_insets, (double* out), {
  var probe = document.getElementById('market-safe-area');
  if (!probe) {
    probe = document.createElement('div');
    probe.id = 'market-safe-area';
    probe.style.cssText = 'position:fixed;inset:0;visibility:hidden;pointer-events:none;' +
      'padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
      'env(safe-area-inset-bottom) env(safe-area-inset-left)';
    document.body.appendChild(probe);
  }
  var style = getComputedStyle(probe);
  var sides = [style.paddingLeft, style.paddingBottom, style.paddingRight, style.paddingTop];
  for (var i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = parseFloat(sides[i]) || 0;
});

// clang-format on

WebCanvas* releasing = nullptr;  // the canvas whose press market_release_pointer ends

}  // namespace

bool WebCanvas::Open(const char* selector) {
  // The page sized the canvas before it made its context, so this fit finds nothing to change.
  FitToPage();
  gl_ = market_adopt_page_gl();
  if (gl_ <= 0) {
    platform::Log::Error("Browser: WebGL2 is not available");
    return false;
  }
  emscripten_webgl_make_context_current(gl_);
  if (market_page_gl_is_software())
    platform::Log::Info("Browser: the GPU is emulated; drawing without multisampling");
  emscripten_set_touchstart_callback(selector, this, EM_TRUE, WebCanvasEvents::Touch);
  emscripten_set_touchmove_callback(selector, this, EM_TRUE, WebCanvasEvents::Touch);
  emscripten_set_touchend_callback(selector, this, EM_TRUE, WebCanvasEvents::Touch);
  emscripten_set_touchcancel_callback(selector, this, EM_TRUE, WebCanvasEvents::Touch);
  emscripten_set_mousedown_callback(selector, this, EM_TRUE, WebCanvasEvents::Mouse);
  // A press on the canvas may end anywhere on the page.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                  WebCanvasEvents::Mouse);
  emscripten_set_mousemove_callback(selector, this, EM_TRUE, WebCanvasEvents::Mouse);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, WebCanvasEvents::Visibility);
  // Focus gone: pressed buttons and keys are let go where the page cannot hear it.
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE,
                               WebCanvasEvents::Blur);
  emscripten_set_webglcontextlost_callback(selector, this, EM_FALSE, WebCanvasEvents::ContextLost);
  emscripten_set_webglcontextrestored_callback(selector, this, EM_FALSE,
                                               WebCanvasEvents::ContextRestored);
  releasing = this;
  market_listen_for_pointer_loss();
  return true;
}

void WebCanvas::ReleasePointer() {
  if (!mouseHeld_ && primaryTouch_ < 0) return;
  mouseHeld_ = false;
  primaryTouch_ = -1;
  Emit(PointerEventType::Up, lastPrimary_, 0);
}

void WebCanvas::FitToPage() {
  double fit[4];
  market_fit_canvas(fit);
  cssWidth_ = fit[0];
  cssHeight_ = fit[1];
  width_ = static_cast<int>(fit[2]);
  height_ = static_cast<int>(fit[3]);
}

void WebCanvas::SendKeysTo(Input& input) {
  keys_ = &input;
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                  WebCanvasEvents::Key);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                WebCanvasEvents::Key);
  // Keys held when the window loses focus are let go by Blur, registered in Open.
}

ScreenInsets WebCanvas::SafeInsets() const {
  double css[4] = {0.0, 0.0, 0.0, 0.0};
  market_safe_insets(css);
  const double sx = width_ / std::max(cssWidth_, 1.0), sy = height_ / std::max(cssHeight_, 1.0);
  return {static_cast<float>(css[0] * sx), static_cast<float>(css[1] * sy),
          static_cast<float>(css[2] * sx), static_cast<float>(css[3] * sy)};
}

void WebCanvas::Emit(PointerEventType type, Vec2 pixels, int touches) {
  if (pointer_) pointer_->Push({.type = type, .position = pixels, .touches = touches});
}

Vec2 WebCanvas::ToPixels(double cssX, double cssY) const {
  double sx = width_ / std::max(cssWidth_, 1.0), sy = height_ / std::max(cssHeight_, 1.0);
  return {static_cast<float>(cssX * sx), static_cast<float>((cssHeight_ - cssY) * sy)};
}

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void market_release_pointer() {
  if (platform::releasing) platform::releasing->ReleasePointer();
}
