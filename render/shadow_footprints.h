#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/mesh_batcher.h"

namespace render {

// A rectangle on the ground: x in the first component, z in the second.
struct GroundRect {
  Vec2 low{0.0f};
  Vec2 high{0.0f};

  bool empty() const { return !(high.x > low.x && high.y > low.y); }
  bool Overlaps(const GroundRect& other) const;
  bool Holds(const GroundRect& other) const;
  // The rectangle around both; an empty one adds nothing.
  GroundRect Joined(const GroundRect& other) const;
};

// Texels [x0, x1) x [y0, y1) of the static shadows' picture.
struct TexelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool operator==(const TexelRect&) const = default;
};

// Where each static mesh's shadow falls on the ground, and which texels of a picture of those
// shadows seen from above (see ShadowMask) no longer match the meshes or the light. The picture
// covers the shadows with a margin, kTexelsPerMetre (fewer where it would pass the largest
// texture the GPU makes, or kMaxTexels). Needs no GPU.
class ShadowFootprints {
 public:
  // Room around the shadows, so a stand bought at the edge does not remake the picture.
  static constexpr float kMargin = 4.0f;
  // About a pixel of a phone's 3D scene near the camera.
  static constexpr float kTexelsPerMetre = 40.0f;
  static constexpr int kMaxTexels = 4096;

  // The GPU's largest texture side, when it is below kMaxTexels (a driver that gives none leaves
  // kMaxTexels); applies from the next picture.
  void LimitTexels(int largest) {
    if (largest > 0) maxTexels_ = std::min(largest, kMaxTexels);
  }

  // What to draw again: the texels out of date (cleared first), and the static meshes whose
  // shadows reach into them.
  struct Redraw {
    bool remade = false;  // the picture changed size or place: every texel is drawn again
    TexelRect texels;
    std::vector<std::size_t> meshes;
  };

  // Takes the frame's static meshes (by index, as the batcher keeps them) and the light; says
  // what of the picture drawn from the last ones must be drawn again.
  Redraw Update(const std::vector<MergedMesh>& statics, Vec3 light, float groundHeight);

  // The ground the picture covers and its size in texels.
  const GroundRect& covered() const { return covered_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Lays the covered ground onto the picture's clip space, seen from above.
  Mat4 FromAbove() const;
  // The shadow of each static mesh's casters, by its index; empty where it has none.
  const std::vector<GroundRect>& footprints() const { return footprints_; }

 private:
  TexelRect TexelsOf(const GroundRect& ground) const;
  GroundRect GroundOf(const TexelRect& texels) const;
  void Cover(const GroundRect& shadows);

  std::vector<GroundRect> footprints_;
  std::vector<std::uint64_t> revisions_;
  Vec3 light_{0.0f};
  GroundRect covered_;
  int width_ = 0, height_ = 0;
  int maxTexels_ = kMaxTexels;
};

}  // namespace render
