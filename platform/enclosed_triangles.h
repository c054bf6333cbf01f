#pragma once

#include <span>
#include <vector>

#include "platform/math.h"
#include "platform/mesh.h"

namespace platform {

// A figure built from overlapping closed shapes (a head inside its hair, a hand in its sleeve)
// carries triangles that lie wholly inside another part: no view reaches them and they add nothing
// to a shadow, yet each costs as much to draw as one that shows.

// A part of such a figure: a closed mesh (its triangles face out and together enclose its volume)
// and where the figure places it. The parts of one figure move as one.
struct MeshPart {
  Mesh mesh;
  Mat4 at{1.0f};
};

// A triangle goes only when all its corners lie inside another part by more than this, which
// keeps whatever touches or grazes a surface.
inline constexpr float kEnclosedMargin = 1e-4f;

// Each part's mesh, in order and still in its own space, without the triangles that lie wholly
// inside another part, and with only the vertices its remaining triangles use.
std::vector<Mesh> WithoutEnclosed(std::span<const MeshPart> parts);

// The parts appended in order at their places (as Mesh::Append does), without those triangles.
Mesh JoinSolids(std::span<const MeshPart> parts);

}  // namespace platform
