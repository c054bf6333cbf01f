#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/mesh.h"

namespace render {

// A vertex as the mesh shader reads it: 20 bytes, of which everything still moving sends
// thousands each frame.
struct MeshVertex {
  platform::Vec3 position;
  std::uint32_t normal;  // packed by PackNormalSteps; the shader brings it to unit length
  std::uint32_t color;   // RGBA8, red in the low byte
};

// A normal as GL's INT_2_10_10_10_REV reads it: x, y and z in signed 10 bits from the low end,
// -511..511 for -1..1, here given already in those steps (and held to them).
inline std::uint32_t PackNormalSteps(const platform::Vec3& steps) {
  auto bits = [](float v) {
    const float held = std::clamp(v, -511.0f, 511.0f);
    const auto rounded = static_cast<std::int32_t>(held + (held < 0.0f ? -0.5f : 0.5f));
    return static_cast<std::uint32_t>(rounded) & 0x3FFu;
  };
  return bits(steps.x) | bits(steps.y) << 10 | bits(steps.z) << 20;
}

// The normal brought to unit length and packed; a zero normal stays zero.
inline std::uint32_t PackNormal(const platform::Vec3& n) {
  const float length = glm::length(n);
  return PackNormalSteps(length > 0.0f ? n * (511.0f / length) : n);
}

// RGBA8 with red in the low byte, each channel clamped to 0..1.
inline std::uint32_t PackColor(const platform::Color& c) {
  auto byte = [](float v) {
    return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

// Appends the mesh's vertices placed by `model` (its unit normals turned with it, colours times
// `tint`) and its triangles after them, wound as the placed faces are seen (a mirroring placement
// turns them round). Triangles with an index past the vertices would read
// outside the GPU's buffer and are dropped.
void AppendMesh(const platform::Mesh& mesh, const platform::Mat4& model,
                const platform::Color& tint, std::vector<MeshVertex>& vertices,
                std::vector<std::uint32_t>& indices);

}  // namespace render
