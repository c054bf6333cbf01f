#include "render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "platform/log.h"
#include "render/mesh_vertices.h"
#include "render/shader_sources.h"
#include "render/view_bounds.h"

namespace render {

namespace {

// GPU copies not drawn for this many frames belong to destroyed objects and are released.
constexpr std::int64_t kEvictAfterFrames = 120;
// Where the quad shader's flat variants of Plain and RadialFill begin (see ShaderEffect).
constexpr float kFlatEffects = 6.0f;
// Cast shadows lie just above the market floor (0) and the ground below it.
constexpr float kShadowHeight = 0.01f;
// Below level the sky fades from the horizon colour to the ground colour, reached where a ray's
// downward part is 1 / kSkyGroundFade; a little steeper still, it is the ground colour exactly.
constexpr float kSkyGroundFade = 4.0f;
constexpr float kSkyGroundOnlySine = 1.02f / kSkyGroundFade;
// The light nearly level would throw shadows towards the horizon; they stop at this slope.
constexpr float kMinLightDrop = 0.35f;

// One vertex attribute of the array buffer bound to the current vertex array.
void VertexAttribute(GLuint index, GLint size, GLenum type, bool normalized, GLsizei stride,
                     std::size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE, stride,
                        reinterpret_cast<const void*>(offset));
}

}  // namespace

FrameView ViewOf(const DrawList& list) {
  Vec3 light = glm::normalize(list.lighting.direction);
  if (light.y > -kMinLightDrop) {
    light.y = -kMinLightDrop;
    light = glm::normalize(light);
  }
  return {
      .viewProjection = list.projection * list.view, .light = light, .groundHeight = kShadowHeight};
}

struct Renderer::GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  // Two bytes an index wherever they reach every vertex, as they do but in the biggest merges.
  GLenum indexType = GL_UNSIGNED_SHORT;
  std::size_t vertexBytes = 0, indexBytes = 0;  // what the buffers can hold
  // The indices last sent, two bytes each: a moving mesh's order mostly repeats frame to frame,
  // and then only its vertices are sent again.
  std::vector<std::uint16_t> shortIndices;
  std::weak_ptr<const platform::Mesh> source;
  bool uploaded = false;
  std::int64_t lastUsed = 0;
  std::int64_t uploadedFrame = -1;
  std::uint64_t revision = 0;  // of the merged mesh it holds

  GpuMesh() {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    const GLsizei stride = sizeof(MeshVertex);
    VertexAttribute(0, 3, GL_FLOAT, false, stride, offsetof(MeshVertex, position));
    VertexAttribute(1, 4, GL_INT_2_10_10_10_REV, true, stride, offsetof(MeshVertex, normal));
    VertexAttribute(2, 4, GL_UNSIGNED_BYTE, true, stride, offsetof(MeshVertex, color));
    glBindVertexArray(0);
  }
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;
  // Returns the bytes sent.
  std::size_t Fill(const std::vector<MeshVertex>& vertices,
                   const std::vector<std::uint32_t>& indices) {
    glBindVertexArray(vao);
    // The array buffer is not part of the vertex array's state; the element buffer is.
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    std::size_t sent =
        Send(GL_ARRAY_BUFFER, vertices.data(), vertices.size() * sizeof(MeshVertex), vertexBytes);
    const bool fitsShort = vertices.size() <= std::size_t{1} << 16;
    if (!fitsShort) {
      shortIndices.clear();
      indexType = GL_UNSIGNED_INT;
      sent += Send(GL_ELEMENT_ARRAY_BUFFER, indices.data(), indices.size() * sizeof(std::uint32_t),
                   indexBytes);
    } else if (indexType != GL_UNSIGNED_SHORT || !SameAsSent(indices)) {
      indexType = GL_UNSIGNED_SHORT;
      shortIndices.assign(indices.begin(), indices.end());
      sent += Send(GL_ELEMENT_ARRAY_BUFFER, shortIndices.data(),
                   shortIndices.size() * sizeof(std::uint16_t), indexBytes);
    }
    glBindVertexArray(0);
    indexCount = static_cast<GLsizei>(indices.size());
    uploaded = true;
    return sent;
  }
  ~GpuMesh() {
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
  }

 private:
  bool SameAsSent(const std::vector<std::uint32_t>& indices) const {
    return uploaded &&
           std::equal(indices.begin(), indices.end(), shortIndices.begin(), shortIndices.end());
  }
  // Buffers grow to the largest contents they have held and are rewritten in place below that.
  std::size_t Send(GLenum target, const void* data, std::size_t bytes, std::size_t& capacity) {
    if (bytes > capacity) {
      glBufferData(target, static_cast<GLsizeiptr>(bytes), data,
                   uploaded ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
      capacity = bytes;
    } else if (bytes > 0) {
      glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    }
    return bytes;
  }
};

struct Renderer::QuadVertex {
  Vec3 position;
  Vec2 uv;
  std::uint32_t color;
  std::uint32_t color2;
  Vec4 params;
  float effect;
};

Renderer::Renderer() = default;

Renderer::~Renderer() {
  meshes_.clear();
  for (auto& [owner, texture] : textures_)
    glDeleteTextures(1, &texture.id);
  glDeleteTextures(1, &whiteTexture_);
  glDeleteBuffers(1, &quadVbo_);
  glDeleteBuffers(1, &quadIbo_);
  glDeleteVertexArrays(1, &quadVao_);
  glDeleteVertexArrays(1, &emptyVao_);
}

bool Renderer::Init() {
  Begin();
  return Finish();
}

void Renderer::Begin() {
  // The driver compiles while the font's texture is filled (and, in the browser, the level is
  // built); Finish checks the programs.
  meshProgram_.Begin("mesh", shaders::kMeshVertex, shaders::kMeshFragment);
  for (std::size_t look = 0; look < kQuadLooks; ++look)
    quadPrograms_[look].Begin(QuadLookName(static_cast<QuadLook>(look)), shaders::kQuadVertex,
                              QuadFragmentSource(static_cast<QuadLook>(look)));
  skyProgram_.Begin("sky", shaders::kSkyVertex, shaders::kSkyFragment);
  shadowProgram_.Begin("shadow", shaders::kShadowVertex, shaders::kShadowFragment);
  shadowMask_.Begin();
  // WebGL 2 promises textures of 2048 a side only.
  GLint largestTexture = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestTexture);
  shadowFootprints_.LimitTexels(largestTexture);
  sceneTarget_.Begin();
  // A browser holds GL calls until the page's next wait on the GPU process: without a flush the
  // compiling would only begin when Finish asks how it went.
  glFlush();

  font_ = FontAtlas::FromBaked(BakedFont());
  fontTexture_ = MakeFontTexture(*font_);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadVbo_);
  glGenBuffers(1, &quadIbo_);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
  const GLsizei stride = sizeof(QuadVertex);
  VertexAttribute(0, 3, GL_FLOAT, false, stride, offsetof(QuadVertex, position));
  VertexAttribute(1, 2, GL_FLOAT, false, stride, offsetof(QuadVertex, uv));
  VertexAttribute(2, 4, GL_UNSIGNED_BYTE, true, stride, offsetof(QuadVertex, color));
  VertexAttribute(3, 4, GL_UNSIGNED_BYTE, true, stride, offsetof(QuadVertex, color2));
  VertexAttribute(4, 4, GL_FLOAT, false, stride, offsetof(QuadVertex, params));
  VertexAttribute(5, 1, GL_FLOAT, false, stride, offsetof(QuadVertex, effect));
  glBindVertexArray(0);
}

bool Renderer::Finish() {
  // Every program reports its own failure, so a broken driver names all it could not build.
  bool linked = true;
  for (ShaderProgram* program : {&meshProgram_, &skyProgram_, &shadowProgram_})
    linked = program->Finish() && linked;
  for (ShaderProgram& program : quadPrograms_)
    linked = program.Finish() && linked;
  linked = shadowMask_.Finish() && linked;
  return sceneTarget_.Finish() && linked;
}

void Renderer::Render(const DrawList& list, int viewportWidth, int viewportHeight,
                      float sceneScale) {
  ++frame_;
  drawCalls_ = 0;
  triangles_ = 0;
  uploadedBytes_ = 0;
  const bool scaled = sceneScale < 1.0f;
  const auto part = [&](int size) {
    return scaled ? std::max(1, static_cast<int>(std::lround(size * sceneScale))) : size;
  };
  const Vec2 scene(part(viewportWidth), part(viewportHeight));
  view_ = ViewOf(list);
  unmerged_.clear();
  batcher_.Gather(list.meshes, view_, unmerged_);
  if (list.lighting.shadow.a > 0.0f) UpdateShadowMask();
  if (scaled) {
    sceneTarget_.Bind(static_cast<int>(scene.x), static_cast<int>(scene.y));
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, viewportWidth, viewportHeight);
  }
  glDepthMask(GL_TRUE);
  // Where every ray looks down past the sky's fade to the ground colour, the sky is that colour
  // all over: the clear gives it, without a pass over every pixel of the scene.
  const bool groundOnly = EveryRayDescends(view_.viewProjection, kSkyGroundOnlySine);
  const Color& background = groundOnly ? list.sky.ground : list.sky.horizon;
  glClearColor(background.r, background.g, background.b, 1.0f);
  // The stencil is cleared with depth: the shadows need it clear, and one clear of the packed
  // depth-stencil buffer is far cheaper than clearing its stencil alone.
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  // The view mirrors z into GL's eye space, so outward faces reach the screen clockwise.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  DrawMeshes(list, false);
  if (!groundOnly) DrawSky(list);

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawShadows(list);
  DrawMeshes(list, true);

  // World quads far to near; the ground-hugging shadows first so nothing sorts under them. In a
  // scaled scene the labels (but those a mask cuts, which needs the scene's stencil) wait for it.
  std::vector<const QuadDraw*> world, sharp;
  world.reserve(list.worldQuads.size());
  for (const QuadDraw& q : list.worldQuads) {
    const bool later = scaled && q.effect == QuadEffect::Text && q.mask == MaskMode::None;
    (later ? sharp : world).push_back(&q);
  }
  auto depth = [&](const QuadDraw* q) {
    Vec3 centre = (q->corners[0] + q->corners[2]) * 0.5f;
    return glm::distance(centre, list.cameraPosition);
  };
  const auto farToNear = [&](const QuadDraw* a, const QuadDraw* b) {
    bool shadowA = a->effect == QuadEffect::Blob, shadowB = b->effect == QuadEffect::Blob;
    if (shadowA != shadowB) return shadowA;
    return depth(a) > depth(b);
  };
  std::stable_sort(world.begin(), world.end(), farToNear);
  std::stable_sort(sharp.begin(), sharp.end(), farToNear);
  UseSceneDepth(whiteTexture_);
  DrawMasks(list, scene);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -2.0f);
  DrawQuads(world, view_.viewProjection, scene);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_STENCIL_TEST);
  stencilMarked_ = false;
  if (scaled) {
    sceneTarget_.Present(viewportWidth, viewportHeight);
    Counted(1);
    glEnable(GL_BLEND);
    DrawSharpLabels(sharp, Vec2(viewportWidth, viewportHeight));
  }

  glDisable(GL_DEPTH_TEST);
  std::vector<const QuadDraw*> overlay;
  overlay.reserve(list.overlay.size());
  for (const QuadDraw& q : list.overlay)
    overlay.push_back(&q);
  Mat4 pixels = glm::ortho(0.0f, static_cast<float>(viewportWidth), 0.0f,
                           static_cast<float>(viewportHeight), -1000.0f, 1000.0f);
  DrawQuads(overlay, pixels, Vec2(viewportWidth, viewportHeight));
  glDepthMask(GL_TRUE);
  EvictUnused();
}

void Renderer::DrawSharpLabels(const std::vector<const QuadDraw*>& labels, Vec2 viewport) {
  if (labels.empty()) return;
  UseSceneDepth(sceneTarget_.depth());
  DrawQuads(labels, view_.viewProjection, viewport);
  UseSceneDepth(whiteTexture_);
}

void Renderer::UseSceneDepth(GLuint texture) {
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, texture);
  glActiveTexture(GL_TEXTURE0);
}

// Marks the masks' shapes in the stencil buffer; quads then show inside or outside them.
void Renderer::DrawMasks(const DrawList& list, Vec2 viewport) {
  if (list.masks.empty()) return;
  std::vector<const QuadDraw*> masks;
  for (const QuadDraw& q : list.masks)
    masks.push_back(&q);
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  drawingMasks_ = true;
  DrawQuads(masks, view_.viewProjection, viewport);
  drawingMasks_ = false;
  stencilMarked_ = true;
  glEnable(GL_DEPTH_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// After the opaque meshes, so the depth test spares the pixels they already cover.
void Renderer::DrawSky(const DrawList& list) {
  glDepthMask(GL_FALSE);
  skyProgram_.Use();
  Mat4 inverse = glm::inverse(view_.viewProjection);
  glUniformMatrix4fv(skyProgram_.Uniform("uInverseViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(inverse));
  glUniform3fv(skyProgram_.Uniform("uTop"), 1, glm::value_ptr(Vec3(list.sky.top)));
  glUniform3fv(skyProgram_.Uniform("uHorizon"), 1, glm::value_ptr(Vec3(list.sky.horizon)));
  glUniform3fv(skyProgram_.Uniform("uGround"), 1, glm::value_ptr(Vec3(list.sky.ground)));
  glUniform1f(skyProgram_.Uniform("uGroundFade"), kSkyGroundFade);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  Counted(1);
}

void Renderer::DrawMeshes(const DrawList& list, bool transparent) {
  std::vector<const MeshDraw*> draws;
  for (const MeshDraw* d : unmerged_)
    if (d->transparent == transparent && d->mesh && !d->mesh->indices.empty() &&
        d->color.a > 0.0f && view_.Shows(d->bounds))
      draws.push_back(d);
  // The merged meshes hold only opaque draws.
  if (draws.empty() && transparent) return;
  if (transparent) {
    auto depth = [&](const MeshDraw* d) {
      return glm::distance(Vec3(d->model[3]), list.cameraPosition);
    };
    std::stable_sort(draws.begin(), draws.end(),
                     [&](const MeshDraw* a, const MeshDraw* b) { return depth(a) > depth(b); });
  }
  meshProgram_.Use();
  glUniformMatrix4fv(meshProgram_.Uniform("uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(view_.viewProjection));
  const Lighting& l = list.lighting;
  glUniform3fv(meshProgram_.Uniform("uLightDirection"), 1,
               glm::value_ptr(glm::normalize(l.direction)));
  glUniform3fv(meshProgram_.Uniform("uLightColor"), 1, glm::value_ptr(Vec3(l.light)));
  glUniform3fv(meshProgram_.Uniform("uAmbientSky"), 1, glm::value_ptr(Vec3(l.ambientSky)));
  glUniform3fv(meshProgram_.Uniform("uAmbientGround"), 1, glm::value_ptr(Vec3(l.ambientGround)));
  glUniform3fv(meshProgram_.Uniform("uCameraPosition"), 1, glm::value_ptr(list.cameraPosition));
  glUniform3fv(meshProgram_.Uniform("uFogColor"), 1, glm::value_ptr(Vec3(list.sky.horizon)));
  glUniform2f(meshProgram_.Uniform("uFogRange"), list.sky.fogStart, list.sky.fogEnd);
  if (!transparent) {
    // Merged vertices are in world space with their tint in the vertex colours.
    const glm::mat3 identity(1.0f);
    glUniformMatrix4fv(meshProgram_.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(Mat4(1.0f)));
    glUniformMatrix3fv(meshProgram_.Uniform("uNormalMatrix"), 1, GL_FALSE,
                       glm::value_ptr(identity));
    glUniform4fv(meshProgram_.Uniform("uColor"), 1, glm::value_ptr(Color(1.0f)));
    glUniform1f(meshProgram_.Uniform("uLit"), 1.0f);
    DrawMergedOpaque(list.cameraPosition);
  }
  for (const MeshDraw* d : draws) {
    GpuMesh& gpu = Upload(*d);
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(d->model)));
    glUniformMatrix4fv(meshProgram_.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(d->model));
    glUniformMatrix3fv(meshProgram_.Uniform("uNormalMatrix"), 1, GL_FALSE,
                       glm::value_ptr(normalMatrix));
    glUniform4fv(meshProgram_.Uniform("uColor"), 1, glm::value_ptr(d->color));
    glUniform1f(meshProgram_.Uniform("uLit"), d->lit ? 1.0f : 0.0f);
    DrawTriangles(gpu, 0, static_cast<std::size_t>(gpu.indexCount));
  }
  glBindVertexArray(0);
}

// Meshes with something standing first, the nearest first, then the meshes that only lie on the
// ground, the lowest last: the depth test then spares the pixels already covered (the grass lies
// under nearly the whole view, the road and the hall's floor over it, and the stands hide what is
// behind them) instead of shading them twice. The merged meshes are closed shapes and ground
// seen from above, so the faces turned away from the camera are left out: they lie behind the
// front ones and would only be shaded to be covered.
void Renderer::DrawMergedOpaque(Vec3 camera) {
  standing_.clear();
  lying_.clear();
  ForEachMerged([&](const GpuMesh& gpu, const MergedMesh& merged) {
    if (!view_.Shows(merged.bounds)) return;
    (merged.casterIndexCount > merged.firstShown ? standing_ : lying_).push_back({&gpu, &merged});
  });
  const auto distance = [camera](const InView& m) {
    return glm::distance((m.merged->bounds.low + m.merged->bounds.high) * 0.5f, camera);
  };
  std::stable_sort(standing_.begin(), standing_.end(),
                   [&](const InView& a, const InView& b) { return distance(a) < distance(b); });
  std::stable_sort(lying_.begin(), lying_.end(), [](const InView& a, const InView& b) {
    return a.merged->bounds.high.y > b.merged->bounds.high.y;
  });
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  for (const std::vector<InView>* group : {&standing_, &lying_})
    for (const InView& m : *group)
      DrawTriangles(*m.gpu, m.merged->firstShown, m.merged->indices.size() - m.merged->firstShown);
  glDisable(GL_CULL_FACE);
}

// Every caster darkens the ground once: the stencil (clear at the start of the frame) marks
// shadowed pixels, so overlapping shadows do not stack into darker patches. The static casters'
// shadows come from their picture (see ShadowMask); the rest are squashed along the light.
void Renderer::DrawShadows(const DrawList& list) {
  const Lighting& l = list.lighting;
  if (l.shadow.a <= 0.0f) return;
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_EQUAL, 0, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -1.0f);
  if (const std::size_t triangles = shadowMask_.Draw(shadowFootprints_, view_, l.shadow))
    Counted(triangles);
  // Squashed along the light, a closed caster's faces towards the light already cover its whole
  // shadow; those turned away (which land wound the other way) would only fill it again.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  UseShadowProgram(view_.viewProjection, view_.light, l.shadow);
  // Things out of view may still throw their shadows into it.
  const MergedMesh& moving = batcher_.moving();
  if (view_.ShowsShadowOf(moving.bounds))
    DrawTriangles(Upload(moving, movingGpu_), 0, moving.casterIndexCount);
  for (const MeshDraw* d : unmerged_) {
    if (!d->castsShadow || !d->mesh || d->mesh->indices.empty() || !view_.ShowsShadowOf(d->bounds))
      continue;
    GpuMesh& gpu = Upload(*d);
    glUniformMatrix4fv(shadowProgram_.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(d->model));
    DrawTriangles(gpu, 0, static_cast<std::size_t>(gpu.indexCount));
  }
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_STENCIL_TEST);
}

// Draws again the part of the static shadows' picture that no longer matches the static meshes:
// the casters reaching it, squashed along the light as in the frame, seen from above in white.
void Renderer::UpdateShadowMask() {
  const ShadowFootprints::Redraw redraw =
      shadowFootprints_.Update(batcher_.staticMeshes(), view_.light, kShadowHeight);
  if (redraw.texels.empty()) return;
  shadowMask_.BeginRedraw(shadowFootprints_, redraw.texels);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  UseShadowProgram(shadowFootprints_.FromAbove(), view_.light, Color(1.0f));
  for (const std::size_t i : redraw.meshes)
    DrawTriangles(UploadStatic(i), 0, batcher_.staticMeshes()[i].casterIndexCount);
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  shadowMask_.EndRedraw();
}

void Renderer::UseShadowProgram(const Mat4& viewProjection, Vec3 light, Color color) {
  shadowProgram_.Use();
  glUniformMatrix4fv(shadowProgram_.Uniform("uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection));
  glUniform3fv(shadowProgram_.Uniform("uLightDirection"), 1, glm::value_ptr(light));
  glUniform1f(shadowProgram_.Uniform("uShadowHeight"), kShadowHeight);
  glUniform4fv(shadowProgram_.Uniform("uShadowColor"), 1, glm::value_ptr(color));
  glUniformMatrix4fv(shadowProgram_.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(Mat4(1.0f)));
}

template <typename Draw>
void Renderer::ForEachMerged(Draw draw) {
  const std::vector<MergedMesh>& statics = batcher_.staticMeshes();
  for (std::size_t i = 0; i < statics.size(); ++i)
    draw(UploadStatic(i), statics[i]);
  draw(Upload(batcher_.moving(), movingGpu_), batcher_.moving());
}

Renderer::GpuMesh& Renderer::UploadStatic(std::size_t index) {
  const std::vector<MergedMesh>& statics = batcher_.staticMeshes();
  if (mergedGpu_.size() < statics.size()) mergedGpu_.resize(statics.size());
  return Upload(statics[index], mergedGpu_[index]);
}

void Renderer::DrawTriangles(const GpuMesh& gpu, std::size_t first, std::size_t indexCount) {
  if (indexCount == 0) return;
  glBindVertexArray(gpu.vao);
  const std::size_t indexSize =
      gpu.indexType == GL_UNSIGNED_SHORT ? sizeof(std::uint16_t) : sizeof(std::uint32_t);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), gpu.indexType,
                 reinterpret_cast<const void*>(first * indexSize));
  Counted(indexCount / 3);
}

Renderer::GpuMesh& Renderer::Upload(const MeshDraw& draw) {
  auto& slot = meshes_[draw.mesh.get()];
  if (!slot) slot = std::make_unique<GpuMesh>();
  GpuMesh& gpu = *slot;
  gpu.lastUsed = frame_;
  // A mesh freed and another made at the same address must not reuse the old upload.
  bool same = gpu.uploaded && gpu.source.lock() == draw.mesh;
  // A deformed mesh is sent once a frame, however many passes draw it.
  if (same && (!draw.dynamic || gpu.uploadedFrame == frame_)) return gpu;
  meshVertices_.clear();
  meshIndices_.clear();
  AppendMesh(*draw.mesh, Mat4(1.0f), Color(1.0f), meshVertices_, meshIndices_);
  uploadedBytes_ += gpu.Fill(meshVertices_, meshIndices_);
  gpu.source = draw.mesh;
  gpu.uploadedFrame = frame_;
  return gpu;
}

Renderer::GpuMesh& Renderer::Upload(const MergedMesh& merged, std::unique_ptr<GpuMesh>& slot) {
  if (!slot) slot = std::make_unique<GpuMesh>();
  if (slot->revision != merged.revision) {
    uploadedBytes_ += slot->Fill(merged.vertices, merged.indices);
    slot->revision = merged.revision;
  }
  return *slot;
}

GLuint Renderer::Texture(const std::shared_ptr<const platform::Texture>& source) {
  if (!source) return whiteTexture_;
  GpuTexture& texture = textures_[source.get()];
  texture.lastUsed = frame_;
  bool same = texture.id && texture.source.lock() == source;
  if (same && texture.revision == source->revision()) return texture.id;
  if (!texture.id) glGenTextures(1, &texture.id);
  glBindTexture(GL_TEXTURE_2D, texture.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, source->width(), source->height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, source->pixels().data());
  GLint filter = source->filter == platform::Texture::Filter::Bilinear ? GL_LINEAR : GL_NEAREST;
  GLint wrap = source->wrap == platform::Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  texture.source = source;
  texture.revision = source->revision();
  return texture.id;
}

// The quad shader's effect number: the QuadEffect, or past them the same looks drawn flat (no
// picture), so untextured quads need no texture bound and can join any run.
float Renderer::ShaderEffect(const QuadDraw& q) {
  const bool flat =
      !q.texture && (q.effect == QuadEffect::Plain || q.effect == QuadEffect::RadialFill);
  return static_cast<float>(q.effect) + (flat ? kFlatEffects : 0.0f);
}

GLuint Renderer::Needs(const QuadDraw& q) {
  const bool picture =
      q.effect == QuadEffect::Text ||
      (q.texture && (q.effect == QuadEffect::Plain || q.effect == QuadEffect::RadialFill));
  return picture ? Texture(q.texture) : 0;
}

void Renderer::UseQuadLook(QuadLook look, const Mat4& viewProjection, Vec2 viewport) {
  ShaderProgram& program = quadPrograms_[static_cast<std::size_t>(look)];
  program.Use();
  glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection));
  glUniform2f(program.Uniform("uViewport"), viewport.x, viewport.y);
  glUniform1i(program.Uniform("uTexture"), 0);
  glUniform1i(program.Uniform("uSceneDepth"), 1);
}

void Renderer::DrawQuads(const std::vector<const QuadDraw*>& quads, const Mat4& viewProjection,
                         Vec2 viewport) {
  if (quads.empty()) return;
  quadVertices_.clear();
  quadVertices_.reserve(quads.size() * 4);
  for (const QuadDraw* q : quads) {
    const Vec2 uvs[4] = {q->uvMin, {q->uvMax.x, q->uvMin.y}, q->uvMax, {q->uvMin.x, q->uvMax.y}};
    for (int k = 0; k < 4; ++k)
      quadVertices_.push_back({q->corners[k], uvs[k], PackColor(q->color), PackColor(q->color2),
                               q->params, ShaderEffect(*q)});
  }
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  if (quads.size() > quadCapacity_) {
    quadCapacity_ = std::max(quads.size(), quadCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, quadCapacity_ * 4 * sizeof(QuadVertex), nullptr, GL_DYNAMIC_DRAW);
    std::vector<std::uint32_t> indices;
    indices.reserve(quadCapacity_ * 6);
    for (std::uint32_t i = 0; i < quadCapacity_; ++i)
      for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
        indices.push_back(i * 4 + k);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(std::uint32_t), indices.data(),
                 GL_STATIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, quadVertices_.size() * sizeof(QuadVertex),
                  quadVertices_.data());
  uploadedBytes_ += quadVertices_.size() * sizeof(QuadVertex);
  // One draw call per run of quads of one look and mask whose pictures are one texture (flat
  // and procedural quads go with any).
  const bool masking = stencilMarked_ && !drawingMasks_;
  std::size_t start = 0;
  std::optional<QuadLook> current;
  while (start < quads.size()) {
    const MaskMode mask = quads[start]->mask;
    const QuadLook look = LookOf(quads[start]->effect);
    GLuint bound = 0;
    std::size_t end = start;
    for (; end < quads.size() && quads[end]->mask == mask && LookOf(quads[end]->effect) == look;
         ++end) {
      const GLuint needs = Needs(*quads[end]);
      if (needs && bound && needs != bound) break;
      bound = bound ? bound : needs;
    }
    if (look != current) {
      UseQuadLook(look, viewProjection, viewport);
      current = look;
    }
    if (masking) {
      glStencilFunc(mask == MaskMode::None            ? GL_ALWAYS
                    : mask == MaskMode::VisibleInside ? GL_EQUAL
                                                      : GL_NOTEQUAL,
                    1, 0xFF);
    }
    glBindTexture(GL_TEXTURE_2D, bound ? bound : whiteTexture_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - start) * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(start * 6 * sizeof(std::uint32_t)));
    Counted(2 * (end - start));
    start = end;
  }
  glBindVertexArray(0);
}

void Renderer::EvictUnused() {
  for (auto it = meshes_.begin(); it != meshes_.end();)
    it = frame_ - it->second->lastUsed > kEvictAfterFrames ? meshes_.erase(it) : std::next(it);
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

std::vector<std::uint8_t> Renderer::ReadPixels(int width, int height) const {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL reads bottom row first; pictures are stored top row first.
  std::vector<std::uint8_t> flipped(pixels.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(&flipped[y * row], &pixels[(height - 1 - y) * row], row);
  return flipped;
}

}  // namespace render
