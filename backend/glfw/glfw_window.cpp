#include "backend/glfw/glfw_window.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <string>

#include "platform/log.h"

namespace backend {

namespace {

void OnGlfwError(int code, const char* description) {
  platform::Log::Error("GLFW error " + std::to_string(code) + ": " + description);
}

}  // namespace

GlfwWindow::~GlfwWindow() {
  if (window_) glfwDestroyWindow(window_);
  glfwTerminate();
}

bool GlfwWindow::Open(const WindowOptions& options) {
  glfwSetErrorCallback(OnGlfwError);
  if (!glfwInit()) {
    platform::Log::Error("Window: no display available");
    return false;
  }
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_SAMPLES, 4);
  window_ =
      glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
  if (!window_) {
    platform::Log::Error("Window: could not create an OpenGL ES 3 window");
    return false;
  }
  glfwSetWindowUserPointer(window_, this);
  glfwSetMouseButtonCallback(window_, OnMouseButton);
  glfwMakeContextCurrent(window_);
  glfwSwapInterval(1);
  return true;
}

void GlfwWindow::OnMouseButton(GLFWwindow* window, int button, int action, int) {
  auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window));
  if (button == GLFW_MOUSE_BUTTON_LEFT && action == GLFW_PRESS) self->pressLatched_ = true;
}

bool GlfwWindow::ShouldClose() const {
  return glfwWindowShouldClose(window_);
}

PointerState GlfwWindow::Poll() {
  glfwPollEvents();
  PointerState state;
  double x = 0.0, y = 0.0;
  glfwGetCursorPos(window_, &x, &y);
  int windowWidth = 1, windowHeight = 1;
  glfwGetWindowSize(window_, &windowWidth, &windowHeight);
  // Cursor coordinates are window units from the top; the game wants framebuffer pixels from
  // the bottom (they differ on high-density screens).
  float sx = static_cast<float>(framebufferWidth()) / std::max(windowWidth, 1);
  float sy = static_cast<float>(framebufferHeight()) / std::max(windowHeight, 1);
  state.position = {static_cast<float>(x) * sx, (windowHeight - static_cast<float>(y)) * sy};
  state.held = pressLatched_ || glfwGetMouseButton(window_, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS;
  state.touchCount = state.held ? 1 : 0;
  pressLatched_ = false;
  return state;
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
  GLFWmonitor* monitor = glfwGetPrimaryMonitor();
  const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
  return mode && mode->refreshRate > 0 ? mode->refreshRate : 60;
}

}  // namespace backend
