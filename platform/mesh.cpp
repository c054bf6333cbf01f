/*
 * Edits and checks triangle meshes whose per-vertex arrays run parallel to the positions. Append
 * joins two meshes and fills in whatever optional data one side lacks, so the arrays still line up
 * afterwards. Blend shapes are stored as offsets, and ApplyBlendShapes adds them to copies,
 * leaving the mesh itself unchanged. The arrays are public and can drift apart, so Validate
 * reports the first mismatch it meets; Append and ApplyBlendShapes index blend shape offsets
 * without checking their length.
 */
#include "platform/mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/vector_room.h"

namespace platform {
namespace {

// Joins one optional array of two meshes. If both sides lack it, it stays absent; otherwise the
// missing side is filled in. With 4 vertices here without colours and 3 coloured ones arriving,
// the result is 4 fills followed by the 3 colours. A non-empty source must hold exactly fromCount
// entries.
template <class T>
void AppendOrFill(std::vector<T>& into, std::size_t intoCount, const std::vector<T>& from,
                  std::size_t fromCount, const T& fill) {
  if (into.empty() && from.empty()) return;
  MakeRoom(into, intoCount + fromCount);
  into.resize(intoCount, fill);
  if (from.empty()) {
    into.resize(intoCount + fromCount, fill);
  } else {
    // From pointers: the web build's standard library copies an iterator range element by
    // element, a pointer range in one block.
    into.insert(into.end(), from.data(), from.data() + from.size());
  }
}

// An optional array is either absent or has one entry per vertex.
bool SizeMatches(std::size_t size, std::size_t vertices) {
  return size == 0 || size == vertices;
}

}  // namespace

int Mesh::GetBlendShapeIndex(std::string_view shapeName) const {
  for (std::size_t i = 0; i < blendShapes.size(); ++i)
    if (blendShapes[i].name == shapeName) return static_cast<int>(i);
  return -1;
}

int Mesh::AddBlendShape(std::string shapeName, std::vector<Vec3> deltaPositions,
                        std::vector<Vec3> deltaNormals) {
  const std::size_t n = positions.size();
  // Position offsets are required, while normal offsets may be left out. The check comes before
  // the moves, so a refused shape leaves the mesh unchanged.
  if (deltaPositions.size() != n || !SizeMatches(deltaNormals.size(), n)) {
    Log::Error("Blend shape \"" + shapeName + "\" of mesh \"" + name + "\" has " +
               std::to_string(deltaPositions.size()) + " offsets for " + std::to_string(n) +
               " vertices; not added");
    return -1;
  }
  blendShapes.push_back({std::move(shapeName), std::move(deltaPositions), std::move(deltaNormals)});
  return static_cast<int>(blendShapes.size()) - 1;
}

void Mesh::Append(const Mesh& other, const Mat4& transform) {
  // The old vertex count must be taken before positions grows: it is where the new vertices start,
  // and it is added to each incoming index.
  const std::size_t base = positions.size();
  const std::size_t added = other.positions.size();
  const glm::mat3 linear(transform);
  // The inverse transpose keeps normals perpendicular to their surface under uneven scaling, where
  // the plain matrix would tilt them. It can change their length, hence the normalizing below.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
  MakeRoom(positions, base + added);
  for (const Vec3& p : other.positions)
    positions.push_back(Vec3(transform * Vec4(p, 1.0f)));
  if (!normals.empty() || !other.normals.empty()) {
    MakeRoom(normals, base + added);
    normals.resize(base, kUp);
    for (std::size_t i = 0; i < added; ++i) {
      const Vec3 n = i < other.normals.size() ? normalMatrix * other.normals[i] : kUp;
      // (A positive squared length is a positive length, without the square root.)
      normals.push_back(glm::dot(n, n) > 0.0f ? glm::normalize(n) : n);
    }
  }
  AppendOrFill(colors, base, other.colors, added, Color(1.0f));
  AppendOrFill(uvs, base, other.uvs, added, Vec2(0.0f));
  AppendOrFill(boneWeights, base, other.boneWeights, added, BoneWeight{});
  MakeRoom(indices, indices.size() + other.indices.size());
  for (std::uint32_t index : other.indices)
    indices.push_back(index + static_cast<uint32_t>(base));

  // The existing shapes get zero offsets for the new vertices first, so the merge below can write
  // at base + i without growing the position offsets.
  for (BlendShape& shape : blendShapes) {
    shape.deltaPositions.resize(base + added, Vec3(0.0f));
    if (!shape.deltaNormals.empty()) shape.deltaNormals.resize(base + added, Vec3(0.0f));
  }
  for (const BlendShape& theirs : other.blendShapes) {
    int index = GetBlendShapeIndex(theirs.name);
    if (index < 0) {
      // A shape known only to the other mesh starts as all zeros, so the vertices already here
      // don't move with it.
      blendShapes.push_back({theirs.name, std::vector<Vec3>(base + added, Vec3(0.0f)), {}});
      index = static_cast<int>(blendShapes.size()) - 1;
    }
    BlendShape& ours = blendShapes[index];
    for (std::size_t i = 0; i < added; ++i) {
      // Offsets are directions, not points, so they are turned and scaled but not translated.
      ours.deltaPositions[base + i] = linear * theirs.deltaPositions[i];
    }
    if (!theirs.deltaNormals.empty()) {
      // If our shape had no normal offsets, this creates zeros for the old vertices too; if it had
      // them, they are already this long and stay as they are.
      ours.deltaNormals.resize(base + added, Vec3(0.0f));
      for (std::size_t i = 0; i < added; ++i)
        ours.deltaNormals[base + i] = normalMatrix * theirs.deltaNormals[i];
    }
  }
}

void Mesh::SetColor(Color color) {
  colors.assign(positions.size(), color);
}

void Mesh::BindToBone(int bone) {
  // The default weights already give the first bone 1 and the others 0, so setting the bone number
  // is enough.
  BoneWeight rigid;
  rigid.bones = glm::ivec4(bone, 0, 0, 0);
  boneWeights.assign(positions.size(), rigid);
}

void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), Vec3(0.0f));
  // The bound skips an incomplete triangle at the end of the index list.
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // The cross product's length is twice the area, which gives the area weighting for free.
    const Vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  // A vertex with no usable triangle, or whose faces cancel out, has a zero sum that can't be
  // normalized, so it gets the up direction.
  for (Vec3& n : normals)
    n = glm::length(n) > 0.0f ? glm::normalize(n) : kUp;
}

std::string Mesh::Validate() const {
  const std::size_t n = positions.size();
  if (!SizeMatches(normals.size(), n)) return "normals do not match the vertex count";
  if (!SizeMatches(colors.size(), n)) return "colours do not match the vertex count";
  if (!SizeMatches(uvs.size(), n)) return "uvs do not match the vertex count";
  if (!SizeMatches(boneWeights.size(), n)) return "bone weights do not match the vertex count";
  if (indices.size() % 3 != 0) return "index count is not a multiple of 3";
  for (std::uint32_t index : indices)
    if (index >= n) return "index " + std::to_string(index) + " is out of range";
  for (const BlendShape& shape : blendShapes) {
    if (shape.deltaPositions.size() != n || !SizeMatches(shape.deltaNormals.size(), n))
      return "blend shape \"" + shape.name + "\" does not match the vertex count";
  }
  // Bone numbers in slots with zero weight are ignored, so unused slots may hold anything.
  for (const BoneWeight& w : boneWeights) {
    for (int i = 0; i < 4; ++i)
      if (w.weights[i] > 0.0f &&
          (w.bones[i] < 0 || w.bones[i] >= static_cast<int>(bindPoses.size())))
        return "bone " + std::to_string(w.bones[i]) + " has no bind pose";
  }
  return {};
}

void Mesh::ApplyBlendShapes(std::span<const float> weights, std::vector<Vec3>& outPositions,
                            std::vector<Vec3>& outNormals) const {
  outPositions = positions;
  outNormals = normals;
  // Surplus weights are ignored, and shapes without a weight add nothing.
  const std::size_t shapes = std::min(weights.size(), blendShapes.size());
  bool normalsMoved = false;
  for (std::size_t s = 0; s < shapes; ++s) {
    // Weights are percentages: 50 adds half of each offset. They are not clamped, so 150
    // overshoots and a negative weight moves vertices the other way.
    const float w = weights[s] / 100.0f;
    if (w == 0.0f) continue;
    const BlendShape& shape = blendShapes[s];
    for (std::size_t i = 0; i < outPositions.size(); ++i)
      outPositions[i] += shape.deltaPositions[i] * w;
    if (shape.deltaNormals.empty() || outNormals.size() != shape.deltaNormals.size()) continue;
    for (std::size_t i = 0; i < outNormals.size(); ++i)
      outNormals[i] += shape.deltaNormals[i] * w;
    normalsMoved = true;
  }
  // Without any normal offsets applied, the copied normals are returned exactly as stored.
  if (!normalsMoved) return;
  for (Vec3& n : outNormals)
    if (glm::length(n) > 0.0f) n = glm::normalize(n);
}

}  // namespace platform
