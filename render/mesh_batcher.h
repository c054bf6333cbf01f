#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "render/draw_list.h"
#include "render/mesh_vertices.h"
#include "render/view_bounds.h"

namespace render {

// Many draws' triangles in world space with their tint baked into the vertex colours, drawn with
// one call (and their shadows with one more). Shadow casters' triangles come first: the shadow
// pass draws the indices up to casterIndexCount, the lit pass those from firstShown on. After
// the casters lie the things too low to cast (floors, pads, the grass), highest first in a static
// mesh, so what lies on top is drawn before what it covers; the renderer draws the meshes holding
// only such things after the others.
struct MergedMesh {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::size_t casterIndexCount = 0;
  std::size_t firstShown = 0;
  Bounds bounds;        // of the vertices, so a mesh out of view is not drawn
  Bounds casterBounds;  // of the casters' vertices alone, which lay the shadows
  // Bumped whenever the contents change, so the GPU copy knows when to upload again.
  std::uint64_t revision = 0;
};

// Cuts the per-draw cost of the opaque pass, which a software rasteriser pays in full for each
// call: draws that keep their place, mesh and tint for kSettleFrames are merged into a few static
// meshes built once, one group per patch of ground kCellSize across so the renderer can skip the
// patches out of view, and everything still moving (characters, cars, carried goods) into one
// mesh rebuilt each frame from those the view shows or throws a shadow into. A static mesh is
// rebuilt the frame one of its draws moves or goes, so the picture never shows a stale copy. Unlit
// or over-bright draws cannot share the lit shader's single tint and are left to be drawn alone.
// Needs no GPU.
class MeshBatcher {
 public:
  static constexpr int kSettleFrames = 30;
  // Caps the work of rebuilding one static mesh when a single draw in it changes.
  static constexpr std::size_t kMaxStaticVertices = 8192;
  // Patches this small keep what is drawn out of view to a few metres around it.
  static constexpr float kCellSize = 6.0f;

  // Takes this frame's draws; the opaque lit ones end in staticMeshes() and moving() (the moving
  // ones only where `view` shows them or their shadow), the rest (in their order) in `unmerged`.
  void Gather(const std::vector<MeshDraw>& draws, const FrameView& view,
              std::vector<const MeshDraw*>& unmerged);

  const std::vector<MergedMesh>& staticMeshes() const { return static_; }
  const MergedMesh& moving() const { return moving_; }

 private:
  // What a settled draw shows; the mesh is held so its address cannot be reused by another.
  struct Placed {
    std::shared_ptr<const platform::Mesh> mesh;
    Mat4 model{1.0f};
    Color color{1.0f};
    bool castsShadow = false;
    bool operator==(const Placed&) const = default;
  };
  struct PlacedHash {
    std::size_t operator()(const Placed& p) const;
  };
  struct Seen {
    std::int64_t firstFrame = 0;
    std::int64_t lastFrame = 0;
    int staticMesh = -1;  // index into static_, or -1 while it still counts as moving
  };
  struct Slot {
    glm::ivec2 cell{0};  // the patch of ground its draws stand on
    std::vector<Placed> members;
    std::size_t vertexCount = 0;
    bool dirty = false;
  };

  // A moving draw the frame shows, or shows the shadow of.
  struct Moving {
    Placed placed;
    bool shown = false;
  };

  void Settle(const Placed& placed, Seen& seen);
  void DropVanished();
  void Rebuild(std::size_t index);
  void KeepMoving(Placed placed, const Bounds& bounds, const FrameView& view);
  void MergeMoving();
  static void Merge(const std::vector<Placed>& draws, MergedMesh& out);
  // The height of the draw's highest vertex in the world.
  static float TopOf(const Placed& placed);
  // `casterVertices`: how many of the vertices, from the first, belong to casters.
  static void Seal(MergedMesh& out, std::size_t casterVertices);

  std::int64_t frame_ = 0;
  // A draw repeated exactly (two objects in one place) is told apart by its count in the frame.
  std::unordered_map<Placed, std::vector<Seen>, PlacedHash> seen_;
  std::unordered_map<Placed, std::size_t, PlacedHash> repeats_;
  std::vector<Slot> slots_;
  std::vector<MergedMesh> static_;
  MergedMesh moving_;
  std::vector<Moving> movingDraws_;
};

}  // namespace render
