#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace platform {

// Per-vertex offsets that a skinned renderer blends in by weight (100 = the full offset).
struct BlendShape {
  std::string name;
  std::vector<Vec3> deltaPositions;
  std::vector<Vec3> deltaNormals;  // empty: the shape moves vertices but keeps their normals
};

// Up to four bones per vertex; the weights sum to 1.
struct BoneWeight {
  glm::ivec4 bones{0};
  Vec4 weights{1.0f, 0.0f, 0.0f, 0.0f};
};

// Triangle geometry shared by the renderers that show it. Optional arrays are empty or hold one
// entry per vertex. Front faces: cross(b − a, c − a) points out of the surface, the same side as
// the vertex normals (under the camera's view, which mirrors z into GL eye space, they appear
// clockwise on screen).
class Mesh {
 public:
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Color> colors;  // empty: white
  std::vector<Vec2> uvs;
  std::vector<std::uint32_t> indices;  // three per triangle

  std::vector<BlendShape> blendShapes;
  std::vector<BoneWeight> boneWeights;
  // Per bone: mesh space to the bone's space at bind time (inverse of the bone's bind placement).
  std::vector<Mat4> bindPoses;

  int vertexCount() const { return static_cast<int>(positions.size()); }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  int blendShapeCount() const { return static_cast<int>(blendShapes.size()); }
  // Index of the first shape with this name, or -1.
  int GetBlendShapeIndex(std::string_view shapeName) const;
  // Returns the new shape's index, or -1 (logged) when the arrays do not match the vertex count.
  int AddBlendShape(std::string shapeName, std::vector<Vec3> deltaPositions,
                    std::vector<Vec3> deltaNormals = {});

  // Adds other's triangles placed by transform. Vertex colours, uvs, bone weights and blend shapes
  // missing on one side are filled in (white, zero, bone 0, no offset) so the result stays whole;
  // shapes with the same name are merged into one. Content builds props from primitives this way.
  void Append(const Mesh& other, const Mat4& transform = Mat4(1.0f));
  void SetColor(Color color);
  // Every vertex follows one bone: rigid parts of a character built from primitives.
  void BindToBone(int bone);
  // Smooth normals from the triangles, weighted by area; shared vertices blend their faces.
  void RecalculateNormals();

  // Empty when every array matches the vertex count and every index is in range; else the fault.
  std::string Validate() const;

  // Positions and normals with the shapes blended in; weights[i] belongs to shape i (missing = 0).
  void ApplyBlendShapes(std::span<const float> weights, std::vector<Vec3>& outPositions,
                        std::vector<Vec3>& outNormals) const;
};

}  // namespace platform
