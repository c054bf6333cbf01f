#include "platform/enclosed_triangles.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {
namespace {

// The inside of a closed mesh as the planes of its faces: a point behind every one of them lies
// inside it, whether or not the shape is convex, and so does a triangle whose corners all do.
struct Volume {
  struct Plane {
    Vec3 normal;  // outward, unit length
    float offset;
  };
  Vec3 low{std::numeric_limits<float>::max()};
  Vec3 high{-std::numeric_limits<float>::max()};
  std::vector<Plane> planes;

  Volume(const std::vector<Vec3>& positions, const std::vector<std::uint32_t>& indices) {
    for (const Vec3& p : positions) {
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
      const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
      if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
      const Vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
      // A sliver has no direction to speak of; its neighbours bound the shape there.
      if (glm::dot(face, face) < 1e-14f) continue;
      const Vec3 normal = glm::normalize(face);
      const float offset = glm::dot(normal, positions[a]);
      // The two halves of a flat quad share one plane; testing it once is enough.
      if (!planes.empty() && glm::dot(planes.back().normal, normal) > 1.0f - 1e-6f &&
          std::abs(planes.back().offset - offset) < 1e-6f)
        continue;
      planes.push_back({normal, offset});
    }
  }

  bool Overlaps(const Volume& other) const {
    return glm::all(glm::lessThanEqual(low, other.high)) &&
           glm::all(glm::lessThanEqual(other.low, high));
  }

  bool Encloses(Vec3 p) const {
    if (glm::any(glm::lessThan(p, low + kEnclosedMargin)) ||
        glm::any(glm::greaterThan(p, high - kEnclosedMargin)))
      return false;
    for (const Plane& plane : planes)
      if (glm::dot(plane.normal, p) - plane.offset > -kEnclosedMargin) return false;
    return true;
  }
};

template <class T>
std::vector<T> Picked(const std::vector<T>& from, const std::vector<std::uint32_t>& kept) {
  if (from.empty()) return {};
  std::vector<T> out;
  out.reserve(kept.size());
  for (std::uint32_t old : kept)
    out.push_back(from[old]);
  return out;
}

// The mesh with only the triangles marked kept and the vertices they use.
Mesh Trimmed(const Mesh& mesh, const std::vector<bool>& keepTriangle) {
  constexpr std::uint32_t kUnused = std::numeric_limits<std::uint32_t>::max();
  std::vector<std::uint32_t> newIndex(mesh.positions.size(), kUnused);
  std::vector<std::uint32_t> kept;  // old index of each new vertex
  Mesh out;
  for (std::size_t t = 0; t < keepTriangle.size(); ++t) {
    if (!keepTriangle[t]) continue;
    for (std::size_t k = 0; k < 3; ++k) {
      const std::uint32_t old = mesh.indices[3 * t + k];
      if (newIndex[old] == kUnused) {
        newIndex[old] = static_cast<std::uint32_t>(kept.size());
        kept.push_back(old);
      }
      out.indices.push_back(newIndex[old]);
    }
  }
  out.name = mesh.name;
  out.positions = Picked(mesh.positions, kept);
  out.normals = Picked(mesh.normals, kept);
  out.colors = Picked(mesh.colors, kept);
  out.uvs = Picked(mesh.uvs, kept);
  out.boneWeights = Picked(mesh.boneWeights, kept);
  out.bindPoses = mesh.bindPoses;
  for (const BlendShape& shape : mesh.blendShapes)
    out.blendShapes.push_back(
        {shape.name, Picked(shape.deltaPositions, kept), Picked(shape.deltaNormals, kept)});
  return out;
}

}  // namespace

std::vector<Mesh> WithoutEnclosed(std::span<const MeshPart> parts) {
  // Where the figure puts each part's corners, worked out as Mesh::Append does.
  std::vector<std::vector<Vec3>> placed(parts.size());
  std::vector<Volume> volumes;
  volumes.reserve(parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    placed[i].reserve(parts[i].mesh.positions.size());
    for (const Vec3& p : parts[i].mesh.positions)
      placed[i].push_back(Vec3(parts[i].at * Vec4(p, 1.0f)));
    volumes.emplace_back(placed[i], parts[i].mesh.indices);
  }
  std::vector<Mesh> out;
  out.reserve(parts.size());
  std::vector<bool> inside;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Mesh& part = parts[i].mesh;
    const std::size_t count = part.positions.size();
    // Triangles pointing past the vertices cannot be drawn; they go with the hidden ones.
    std::vector<bool> keep(part.indices.size() / 3);
    for (std::size_t t = 0; t < keep.size(); ++t)
      keep[t] = part.indices[3 * t] < count && part.indices[3 * t + 1] < count &&
                part.indices[3 * t + 2] < count;
    for (std::size_t j = 0; j < parts.size(); ++j) {
      if (j == i || !volumes[i].Overlaps(volumes[j])) continue;
      inside.assign(count, false);
      for (std::size_t v = 0; v < count; ++v)
        inside[v] = volumes[j].Encloses(placed[i][v]);
      for (std::size_t t = 0; t < keep.size(); ++t)
        if (keep[t] && inside[part.indices[3 * t]] && inside[part.indices[3 * t + 1]] &&
            inside[part.indices[3 * t + 2]])
          keep[t] = false;
    }
    out.push_back(Trimmed(part, keep));
  }
  return out;
}

Mesh JoinSolids(std::span<const MeshPart> parts) {
  const std::vector<Mesh> shown = WithoutEnclosed(parts);
  Mesh joined;
  for (std::size_t i = 0; i < parts.size(); ++i)
    joined.Append(shown[i], parts[i].at);
  return joined;
}

}  // namespace platform
