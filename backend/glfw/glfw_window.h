// backend/glfw/ The desktop window with its GL context; mouse and keys go straight into the input.
// May include: platform/ and GLFW.

#pragma once

#include <string>

#include "platform/input.h"
#include "platform/math.h"

struct GLFWwindow;

namespace platform {

struct WindowOptions {
  int width = 540;  // portrait phone proportions by default
  int height = 960;
  std::string title = "Roadside Market";
  bool visible = true;
};

// A desktop window with an OpenGL ES 3.0 context; the mouse is the primary pointer.
class GlfwWindow {
 public:
  GlfwWindow() = default;
  ~GlfwWindow();
  GlfwWindow(const GlfwWindow&) = delete;
  GlfwWindow& operator=(const GlfwWindow&) = delete;

  // False, with a log line, when there is no display or no GLES 3 driver.
  bool Open(const WindowOptions& options);
  bool ShouldClose() const;
  // Changes of the mouse go to `input` from now on, in framebuffer pixels from the bottom-left
  // corner.
  void SendPointerTo(Input& input) { pointer_ = &input; }
  // The arrow keys and WASD go to `input` from now on; leaving the window lets them all go.
  void SendKeysTo(Input& input) { keys_ = &input; }
  // Processes window events; pointer and key changes reach the input from here.
  void Poll();
  void Present();

  int framebufferWidth() const;
  int framebufferHeight() const;
  // The monitor's refresh rate, 60 when unknown.
  int RefreshRate() const;

 private:
  static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
  static void OnCursorMove(GLFWwindow* window, double x, double y);
  static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
  static void OnFocus(GLFWwindow* window, int focused);
  Vec2 ToPixels(double x, double y) const;
  void Emit(PointerEventType type, double x, double y);

  GLFWwindow* window_ = nullptr;
  Input* pointer_ = nullptr;
  Input* keys_ = nullptr;
};

}  // namespace platform
