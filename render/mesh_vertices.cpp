#include "render/mesh_vertices.h"

namespace render {

void AppendMesh(const platform::Mesh& mesh, const platform::Mat4& model,
                const platform::Color& tint, std::vector<MeshVertex>& vertices,
                std::vector<std::uint32_t>& indices) {
  const std::size_t base = vertices.size();
  const std::size_t count = mesh.positions.size();
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
  vertices.reserve(base + count);
  for (std::size_t i = 0; i < count; ++i) {
    const platform::Vec3 normal = i < mesh.normals.size() ? mesh.normals[i] : platform::kUp;
    const platform::Color color = i < mesh.colors.size() ? mesh.colors[i] : platform::Color(1.0f);
    vertices.push_back({platform::Vec3(model * platform::Vec4(mesh.positions[i], 1.0f)),
                        normalMatrix * normal, PackColor(color * tint)});
  }
  indices.reserve(indices.size() + mesh.indices.size());
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    if (a >= count || b >= count || c >= count) continue;
    for (std::uint32_t k : {a, b, c})
      indices.push_back(static_cast<std::uint32_t>(base + k));
  }
}

}  // namespace render
