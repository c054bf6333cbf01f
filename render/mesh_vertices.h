#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/mesh.h"

namespace render {

// A vertex as the mesh shader reads it.
struct MeshVertex {
  platform::Vec3 position;
  platform::Vec3 normal;
  std::uint32_t color;  // RGBA8, red in the low byte
};

// RGBA8 with red in the low byte, each channel clamped to 0..1.
inline std::uint32_t PackColor(const platform::Color& c) {
  auto byte = [](float v) {
    return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

// Appends the mesh's vertices placed by `model` (normals turned with it, colours times `tint`)
// and its triangles after them. Triangles with an index past the vertices would read outside
// the GPU's buffer and are dropped.
void AppendMesh(const platform::Mesh& mesh, const platform::Mat4& model,
                const platform::Color& tint, std::vector<MeshVertex>& vertices,
                std::vector<std::uint32_t>& indices);

}  // namespace render
