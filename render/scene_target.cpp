/*
 * Holds the offscreen picture the 3D scene is drawn into and stretches it over the default
 * framebuffer. In a frame Bind comes first, the scene is drawn, then Present samples the colour
 * texture that drawing filled. Begin and Finish must have made the program before the first
 * Present. The GL calls, the destructor's included, need the context current.
 */
#include "render/scene_target.h"

#include "render/shader_sources.h"

namespace render {

SceneTarget::~SceneTarget() {
  Release();
  glDeleteVertexArrays(1, &vao_);
}

void SceneTarget::Begin() {
  program_.Begin("scene stretch", shaders::kStretchVertex, shaders::kStretchFragment);
}

// GL ignores the name 0 in these deletes, so this also works before the first Bind. Zeroing the
// size makes the next Bind build everything again.
void SceneTarget::Release() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &color_);
  glDeleteTextures(1, &depthStencil_);
  framebuffer_ = color_ = depthStencil_ = 0;
  width_ = height_ = 0;
}

void SceneTarget::Bind(int width, int height) {
  // Storage is made again only when the size changes; otherwise last frame's picture is still in
  // it, as nothing here clears it.
  if (width != width_ || height != height_) {
    Release();
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A texture, not a renderbuffer: the labels drawn over the stretched picture read it.
    glGenTextures(1, &depthStencil_);
    glBindTexture(GL_TEXTURE_2D, depthStencil_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, width, height, 0, GL_DEPTH_STENCIL,
                 GL_UNSIGNED_INT_24_8, nullptr);
    // GL ES 3.0 can't filter depth linearly when it is read as plain values, so the texture would
    // count as incomplete without GL_NEAREST.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D,
                           depthStencil_, 0);
    width_ = width;
    height_ = height;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width, height);
}

void SceneTarget::Present(int viewportWidth, int viewportHeight) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, viewportWidth, viewportHeight);
  // State left by the scene's drawing could otherwise reject or blend the triangle.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
  program_.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_);
  glUniform1i(program_.Uniform("uScene"), 0);
  if (!vao_) glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  // The vertex shader makes the corners from gl_VertexID: (-1,-1), (3,-1) and (-1,3), one triangle
  // that covers the whole screen, so the vertex array holds no attributes.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

}  // namespace render
