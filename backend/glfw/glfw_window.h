#pragma once

#include <string>

#include "platform/math.h"

struct GLFWwindow;

namespace backend {

// The primary pointer as the game sees it: pixels from the bottom-left corner.
struct PointerState {
  bool held = false;
  platform::Vec2 position{0.0f};
  int touchCount = 0;
};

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
  // Processes window events and returns the pointer for this frame. A click shorter than a frame
  // still shows up as held for one frame.
  PointerState Poll();
  void Present();

  int framebufferWidth() const;
  int framebufferHeight() const;
  // The monitor's refresh rate, 60 when unknown.
  int RefreshRate() const;

 private:
  static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
  GLFWwindow* window_ = nullptr;
  bool pressLatched_ = false;
};

}  // namespace backend
