// render/ The GPU renderer: draws the scene and the overlay that platform/ describes, with GL ES 3
// or WebGL2; the baked font and the PNG writer.
// May include: platform/ and GL. Never the game: it draws whatever the scene holds.

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "render/draw_list.h"
#include "render/font.h"
#include "render/gl.h"
#include "render/mesh_batcher.h"
#include "render/quad_look.h"
#include "render/scene_target.h"
#include "render/shader.h"
#include "render/shadow_footprints.h"
#include "render/shadow_mask.h"

namespace render {

// What the list's frame shows, with the light its cast shadows fall along (never flatter than a
// set slope) onto the ground.
FrameView ViewOf(const DrawList& list);

// Draws a DrawList with OpenGL ES 3 / WebGL2: opaque meshes (merged, see MeshBatcher), sky, cast
// shadows, then blended meshes and world quads far to near, then the overlay in order. The only
// class that talks to the GPU.
class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Needs a current GL context. False (with a log line) when a shader does not build.
  bool Init();
  // Init in two halves, so a start can do its own work while the driver compiles: Begin sets up
  // and hands the shaders over, Finish waits for them and reports. Render only after Finish.
  void Begin();
  bool Finish();
  // `sceneScale` below 1 draws the 3D scene at that fraction of the viewport's resolution and
  // stretches it; the overlay is drawn at the full resolution.
  void Render(const DrawList& list, int viewportWidth, int viewportHeight, float sceneScale = 1.0f);
  // The picture last rendered, RGBA8, top row first.
  std::vector<std::uint8_t> ReadPixels(int width, int height) const;

  // Draw calls the last Render made, the triangles they sent and the bytes of vertices and
  // indices it sent the GPU, for the speed figures.
  int drawCalls() const { return drawCalls_; }
  std::size_t triangles() const { return triangles_; }
  std::size_t uploadedBytes() const { return uploadedBytes_; }

  const FontAtlas& font() const { return *font_; }
  // The font atlas as a texture (distance in alpha), for text quads.
  const std::shared_ptr<const platform::Texture>& fontTexture() const { return fontTexture_; }

 private:
  struct GpuMesh;
  struct GpuTexture {
    std::weak_ptr<const platform::Texture> source;
    GLuint id = 0;
    std::uint32_t revision = 0;
    std::int64_t lastUsed = 0;
  };
  struct QuadVertex;

  void DrawSky(const DrawList& list);
  void DrawMasks(const DrawList& list, Vec2 viewport);
  void DrawMeshes(const DrawList& list, bool transparent);
  void DrawMergedOpaque(Vec3 camera);
  void DrawShadows(const DrawList& list);
  void UpdateShadowMask();
  void UseShadowProgram(const Mat4& viewProjection, Vec3 light, Color color);
  // Labels standing in a scene drawn at a lower resolution, drawn after it at the screen's so
  // they stay sharp; each glyph's pixels hide behind what the scene's depth holds nearer.
  void DrawSharpLabels(const std::vector<const QuadDraw*>& labels, Vec2 viewport);
  // What the text shader reads as the scene's depth: `texture`, or white for none to test.
  void UseSceneDepth(GLuint texture);
  void DrawQuads(const std::vector<const QuadDraw*>& quads, const Mat4& viewProjection,
                 Vec2 viewport);
  static float ShaderEffect(const QuadDraw& q);
  // The picture the quad's look samples; 0 where it needs none.
  GLuint Needs(const QuadDraw& q);
  // Makes the look's program current with the frame's values.
  void UseQuadLook(QuadLook look, const Mat4& viewProjection, Vec2 viewport);
  GpuMesh& Upload(const MeshDraw& draw);
  GpuMesh& Upload(const MergedMesh& merged, std::unique_ptr<GpuMesh>& slot);
  GpuMesh& UploadStatic(std::size_t index);
  // Calls draw(gpu copy, merged mesh) for each merged mesh, uploading what changed.
  template <typename Draw>
  void ForEachMerged(Draw draw);
  // Counts one draw call of `triangles`.
  void Counted(std::size_t triangles) {
    ++drawCalls_;
    triangles_ += triangles;
  }
  // Draws `indexCount` indices from the `first`.
  void DrawTriangles(const GpuMesh& gpu, std::size_t first, std::size_t indexCount);
  GLuint Texture(const std::shared_ptr<const platform::Texture>& texture);
  void EvictUnused();

  ShaderProgram meshProgram_;
  std::array<ShaderProgram, kQuadLooks> quadPrograms_;
  ShaderProgram skyProgram_;
  ShaderProgram shadowProgram_;
  ShadowFootprints shadowFootprints_;
  ShadowMask shadowMask_;
  SceneTarget sceneTarget_;
  std::unordered_map<const void*, std::unique_ptr<GpuMesh>> meshes_;
  MeshBatcher batcher_;
  std::vector<const MeshDraw*> unmerged_;  // this frame's draws the batcher left to draw alone
  // The merged meshes in view, in the opaque pass's order: those with something standing, then
  // those with nothing standing.
  struct InView {
    const GpuMesh* gpu;
    const MergedMesh* merged;
  };
  std::vector<InView> standing_, lying_;
  std::vector<std::unique_ptr<GpuMesh>> mergedGpu_;
  std::unique_ptr<GpuMesh> movingGpu_;
  std::vector<MeshVertex> meshVertices_;
  std::vector<std::uint32_t> meshIndices_;
  std::unordered_map<const void*, GpuTexture> textures_;
  GLuint whiteTexture_ = 0;
  GLuint quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0;
  GLuint emptyVao_ = 0;
  std::size_t quadCapacity_ = 0;
  std::vector<QuadVertex> quadVertices_;
  std::optional<FontAtlas> font_;
  std::shared_ptr<const platform::Texture> fontTexture_;
  std::int64_t frame_ = 0;
  int drawCalls_ = 0;
  std::size_t triangles_ = 0;
  std::size_t uploadedBytes_ = 0;
  bool drawingMasks_ = false;
  bool stencilMarked_ = false;  // this frame's masks are in the stencil buffer
  FrameView view_;
};

}  // namespace render
