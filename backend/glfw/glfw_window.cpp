/*
 * Opens a GLFW window with an OpenGL ES context and turns its mouse and key events into pushes on
 * the input objects the owner has set. Open must succeed before the window is used, since the
 * later calls work on the handle it creates. Poll lets GLFW call the static callbacks, which find
 * their object through the window's user pointer. Mouse events then pass through Emit and
 * ToPixels, keys through GameKey; without an input set, they are dropped.
 */
#include "backend/glfw/glfw_window.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/input.h"
#include "platform/log.h"

namespace platform {

namespace {

void OnGlfwError(int code, const char* description) {
  platform::Log::Error("GLFW error " + std::to_string(code) + ": " + description);
}

// GLFW names keys by their place on a US keyboard, so WASD stays under the left hand on any layout.
std::optional<KeyCode> GameKey(int key) {
  // Every key not listed gives nothing, and OnKey then drops the event.
  switch (key) {
    case GLFW_KEY_LEFT:
      return KeyCode::LeftArrow;
    case GLFW_KEY_RIGHT:
      return KeyCode::RightArrow;
    case GLFW_KEY_UP:
      return KeyCode::UpArrow;
    case GLFW_KEY_DOWN:
      return KeyCode::DownArrow;
    case GLFW_KEY_W:
      return KeyCode::W;
    case GLFW_KEY_A:
      return KeyCode::A;
    case GLFW_KEY_S:
      return KeyCode::S;
    case GLFW_KEY_D:
      return KeyCode::D;
    default:
      return std::nullopt;
  }
}

}  // namespace

// The window goes first, while GLFW is still running. glfwTerminate ends GLFW for the whole
// process, and GLFW allows the call even when glfwInit never ran or failed.
GlfwWindow::~GlfwWindow() {
  if (window_) glfwDestroyWindow(window_);
  glfwTerminate();
}

bool GlfwWindow::Open(const WindowOptions& options) {
  // GLFW accepts this callback before glfwInit, so errors during start-up are logged too.
  glfwSetErrorCallback(OnGlfwError);
  if (!glfwInit()) {
    platform::Log::Error("Window: no display available");
    return false;
  }
  // Hints only affect windows created afterwards, so all of them come before glfwCreateWindow.
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_SAMPLES, 4);
  glfwWindowHint(GLFW_STENCIL_BITS, 8);  // sprite masks
  window_ =
      glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
  if (!window_) {
    platform::Log::Error("Window: could not create an OpenGL ES 3 window");
    return false;
  }
  // Set before the callbacks, which cast this pointer back and use it unchecked. It stays valid
  // because the class cannot be copied or moved.
  glfwSetWindowUserPointer(window_, this);
  glfwSetMouseButtonCallback(window_, OnMouseButton);
  glfwSetCursorPosCallback(window_, OnCursorMove);
  glfwSetKeyCallback(window_, OnKey);
  glfwSetWindowFocusCallback(window_, OnFocus);
  glfwMakeContextCurrent(window_);
  // The interval applies to the current context, so this must follow glfwMakeContextCurrent. With
  // 1, buffer swaps wait for the next screen refresh.
  glfwSwapInterval(1);
  return true;
}

void GlfwWindow::OnMouseButton(GLFWwindow* window, int button, int action, int) {
  if (button != GLFW_MOUSE_BUTTON_LEFT) return;
  double x = 0.0, y = 0.0;
  // GLFW's button event carries no position, so the cursor is asked for it here.
  glfwGetCursorPos(window, &x, &y);
  static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window))
      ->Emit(action == GLFW_PRESS ? PointerEventType::Down : PointerEventType::Up, x, y);
}

void GlfwWindow::OnCursorMove(GLFWwindow* window, double x, double y) {
  static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window))->Emit(PointerEventType::Move, x, y);
}

void GlfwWindow::Emit(PointerEventType type, double x, double y) {
  // The mouse is one finger: the input counts it down and up itself.
  if (pointer_) pointer_->Push({.type = type, .position = ToPixels(x, y)});
}

void GlfwWindow::OnKey(GLFWwindow* window, int key, int, int action, int) {
  auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window));
  const std::optional<KeyCode> code = GameKey(key);
  if (!self->keys_ || !code) return;
  // A repeat of a held key says it is still down, also after the window lost focus meanwhile.
  self->keys_->PushKey({*code, action != GLFW_RELEASE});
}

void GlfwWindow::OnFocus(GLFWwindow* window, int focused) {
  auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window));
  if (self->keys_ && !focused) self->keys_->ReleaseAllKeys();
}

// Cursor coordinates are window units from the top; the game wants framebuffer pixels from the
// bottom (the two differ on high-density screens).
Vec2 GlfwWindow::ToPixels(double x, double y) const {
  int windowWidth = 1, windowHeight = 1;
  glfwGetWindowSize(window_, &windowWidth, &windowHeight);
  // With a 540x960 window on a 1080x1920 framebuffer both scales are 2, so the cursor at (100, 60)
  // becomes (200, 1800). The lower bound of 1 avoids dividing by a window size of zero.
  float sx = static_cast<float>(framebufferWidth()) / std::max(windowWidth, 1);
  float sy = static_cast<float>(framebufferHeight()) / std::max(windowHeight, 1);
  return {static_cast<float>(x) * sx, (windowHeight - static_cast<float>(y)) * sy};
}

bool GlfwWindow::ShouldClose() const {
  return glfwWindowShouldClose(window_);
}

void GlfwWindow::Poll() {
  glfwPollEvents();
}

void GlfwWindow::Present() {
  glfwSwapBuffers(window_);
}

int GlfwWindow::framebufferWidth() const {
  int w = 0, h = 0;
  glfwGetFramebufferSize(window_, &w, &h);
  return w;
}

int GlfwWindow::framebufferHeight() const {
  int w = 0, h = 0;
  glfwGetFramebufferSize(window_, &w, &h);
  return h;
}

int GlfwWindow::RefreshRate() const {
  // The primary monitor is asked, whichever screen shows the window.
  GLFWmonitor* monitor = glfwGetPrimaryMonitor();
  const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
  return mode && mode->refreshRate > 0 ? mode->refreshRate : 60;
}

}  // namespace platform
