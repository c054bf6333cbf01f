/*
 * Keeps a one-channel texture of the static shadows and lays it over the ground. BeginRedraw sizes
 * the texture through Resize, binds its framebuffer and clears the stale texels; the caller then
 * draws the casters and calls EndRedraw. Draw builds quads from the visible footprints and binds
 * the texture for them, so it needs the same ShadowFootprints the picture was drawn from. The GL
 * objects are made on first need, which ties these calls to a current context.
 */
#include "render/shadow_mask.h"

#include <glm/gtc/type_ptr.hpp>

#include "render/shader_sources.h"

namespace render {

// OpenGL ignores the name 0 here, so a mask that never drew anything can be destroyed as well.
ShadowMask::~ShadowMask() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void ShadowMask::Begin() {
  program_.Begin("shadow mask", shaders::kShadowMaskVertex, shaders::kShadowMaskFragment);
}

void ShadowMask::Resize(int width, int height) {
  if (width == width_ && height == height_) return;
  if (!texture_) {
    glGenTextures(1, &texture_);
    glGenFramebuffers(1, &framebuffer_);
  }
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps; with the single level made above, the texture
  // would be incomplete without this setting.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  width_ = width;
  height_ = height;
}

void ShadowMask::BeginRedraw(const ShadowFootprints& footprints, const TexelRect& texels) {
  Resize(footprints.width(), footprints.height());
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
  glEnable(GL_SCISSOR_TEST);
  // The viewport spans the whole picture so FromAbove() keeps its mapping, while the scissor
  // confines both the clear and the casters to the stale texels.
  glScissor(texels.x0, texels.y0, texels.x1 - texels.x0, texels.y1 - texels.y0);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_BLEND);
}

void ShadowMask::EndRedraw() {
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::size_t ShadowMask::Draw(const ShadowFootprints& footprints, const FrameView& view,
                             Color shadow) {
  corners_.clear();
  const float y = view.groundHeight;
  for (const GroundRect& r : footprints.footprints()) {
    // A GroundRect's second component is world z, hence low.y and high.y in the z place of a flat
    // box at ground height.
    if (r.empty() || !view.Shows({{r.low.x, y, r.low.y}, {r.high.x, y, r.high.y}})) continue;
    const Vec3 a(r.low.x, y, r.low.y), b(r.high.x, y, r.low.y), c(r.high.x, y, r.high.y),
        d(r.low.x, y, r.high.y);
    corners_.insert(corners_.end(), {a, b, c, a, c, d});
  }
  if (corners_.empty() || !texture_) return 0;
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (corners_.size() > vboCapacity_) {
    // Room for twice the need saves reallocating as more quads come into view: 12 corners (two
    // quads) reserve 24, so four quads fit before the next growth.
    vboCapacity_ = corners_.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, vboCapacity_ * sizeof(Vec3), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, corners_.size() * sizeof(Vec3), corners_.data());

  const GroundRect& covered = footprints.covered();
  program_.Use();
  glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(view.viewProjection));
  // The low corner and the reciprocal size are what turns ground x and z into 0 to 1 across the
  // picture: (ground - low) * reciprocal.
  glUniform4f(program_.Uniform("uCovered"), covered.low.x, covered.low.y,
              1.0f / (covered.high.x - covered.low.x), 1.0f / (covered.high.y - covered.low.y));
  glUniform4fv(program_.Uniform("uShadowColor"), 1, glm::value_ptr(shadow));
  glUniform1i(program_.Uniform("uMask"), 0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners_.size()));
  glBindVertexArray(0);
  return corners_.size() / 3;
}

}  // namespace render
