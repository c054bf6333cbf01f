#include "render/mesh_vertices.h"

#include <cmath>
#include <limits>
#include <utility>

#include "platform/vector_room.h"

namespace render {
namespace {

// One factor taking every unit normal that `turn` turns to at most 511 steps long and at least
// 97% of that, so a mesh under a turn and an even scale (or a nearly even one, as a breathing
// figure's) needs no square root a vertex. 0 where the placement stretches some ways far more
// than others and each normal is brought to unit length on its own.
float EvenNormalSteps(const glm::mat3& turn) {
  // Every squared stretch of `turn` lies within these rows' Gershgorin bounds.
  const glm::mat3 square = glm::transpose(turn) * turn;
  float high = 0.0f, low = std::numeric_limits<float>::max();
  for (int i = 0; i < 3; ++i) {
    float off = 0.0f;
    for (int j = 0; j < 3; ++j)
      off += j == i ? 0.0f : std::abs(square[i][j]);
    high = std::max(high, square[i][i] + off);
    low = std::min(low, square[i][i] - off);
  }
  return low > 0.94f * high ? 511.0f / std::sqrt(high) : 0.0f;
}

}  // namespace

void AppendMesh(const platform::Mesh& mesh, const platform::Mat4& model,
                const platform::Color& tint, std::vector<MeshVertex>& vertices,
                std::vector<std::uint32_t>& indices) {
  const std::size_t base = vertices.size();
  const std::size_t count = mesh.positions.size();
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
  const float even = EvenNormalSteps(normalMatrix);
  const glm::mat3 toSteps = normalMatrix * even;
  platform::MakeRoom(vertices, base + count);
  for (std::size_t i = 0; i < count; ++i) {
    const platform::Vec3 normal = i < mesh.normals.size() ? mesh.normals[i] : platform::kUp;
    const platform::Color color = i < mesh.colors.size() ? mesh.colors[i] : platform::Color(1.0f);
    vertices.push_back(
        {platform::Vec3(model * platform::Vec4(mesh.positions[i], 1.0f)),
         even > 0.0f ? PackNormalSteps(toSteps * normal) : PackNormal(normalMatrix * normal),
         PackColor(color * tint)});
  }
  // A mirroring placement turns the faces' winding round; the triangles are wound back, so the
  // passes that leave out faces turned away from the camera or the light keep the right ones.
  const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
  platform::MakeRoom(indices, indices.size() + mesh.indices.size());
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    if (a >= count || b >= count || c >= count) continue;
    if (mirrored) std::swap(b, c);
    for (std::uint32_t k : {a, b, c})
      indices.push_back(static_cast<std::uint32_t>(base + k));
  }
}

}  // namespace render
