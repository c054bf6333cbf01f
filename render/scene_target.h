#pragma once

#include "render/gl.h"
#include "render/shader.h"

namespace render {

// An offscreen picture the 3D scene is drawn into at a lower resolution than the screen, then
// stretched over the screen before the world's labels and the overlay are drawn on top at full
// resolution.
class SceneTarget {
 public:
  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  // Starts compiling the program that stretches the picture (see ShaderProgram::Begin).
  void Begin();
  bool Finish() { return program_.Finish(); }

  // Makes the picture `width` x `height` (with depth and stencil) the target of drawing.
  void Bind(int width, int height);
  // Draws the picture over the whole default framebuffer of the given size and leaves that
  // framebuffer bound.
  void Present(int viewportWidth, int viewportHeight);
  // The picture's depth (and stencil), as a texture to read once another target is bound.
  GLuint depth() const { return depthStencil_; }

 private:
  void Release();

  ShaderProgram program_;
  GLuint framebuffer_ = 0, color_ = 0, depthStencil_ = 0, vao_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace render
