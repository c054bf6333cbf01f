#pragma once

#include <cstddef>
#include <vector>

#include "render/gl.h"
#include "render/shader.h"
#include "render/shadow_footprints.h"

namespace render {

// The static casters' shadows as a picture of the ground seen from above (one channel: shadow or
// not), drawn again only where a static mesh changed, and laid over the ground each frame as one
// quad a static mesh: a few triangles in place of the casters' thousands squashed along the light.
// The picture is sampled between texels and cut at half, so its edges keep the casters' lines.
class ShadowMask {
 public:
  ShadowMask() = default;
  ~ShadowMask();
  ShadowMask(const ShadowMask&) = delete;
  ShadowMask& operator=(const ShadowMask&) = delete;

  // Starts compiling the program that lays the picture on the ground (see ShaderProgram::Begin).
  void Begin();
  bool Finish() { return program_.Finish(); }

  // Makes the texels the target of drawing, cleared, after making the picture the size
  // `footprints` gives. The casters are then drawn onto it with FromAbove() in white, without
  // blending; EndRedraw leaves the default framebuffer bound.
  void BeginRedraw(const ShadowFootprints& footprints, const TexelRect& texels);
  void EndRedraw();

  // Darkens the ground under the picture's shadows where `view` shows them, with the stencil
  // test and polygon offset the caller set; returns the triangles sent in its one draw call (0
  // when it made none).
  std::size_t Draw(const ShadowFootprints& footprints, const FrameView& view, Color shadow);

 private:
  void Resize(int width, int height);

  ShaderProgram program_;
  GLuint framebuffer_ = 0, texture_ = 0, vao_ = 0, vbo_ = 0;
  int width_ = 0, height_ = 0;
  std::size_t vboCapacity_ = 0;
  std::vector<Vec3> corners_;  // this frame's quads, two triangles each
};

}  // namespace render
