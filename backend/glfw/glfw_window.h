#pragma once

#include <functional>
#include <string>

#include "platform/math.h"

struct GLFWwindow;

namespace platform {

class Input;

enum class PointerPhase { Down, Move, Up };
// Called for each change of the mouse, in framebuffer pixels from the bottom-left corner.
using PointerListener = std::function<void(PointerPhase phase, Vec2 pixels)>;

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
  void SetPointerListener(PointerListener listener) { listener_ = std::move(listener); }
  // The arrow keys and WASD go to `input` from now on; leaving the window lets them all go.
  void SendKeysTo(Input& input) { keys_ = &input; }
  // Processes window events; pointer changes reach the listener from here.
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

  GLFWwindow* window_ = nullptr;
  PointerListener listener_;
  Input* keys_ = nullptr;
};

}  // namespace platform
