/*
 * Checks how meshes are generated, joined, validated and posed. Generated shapes are measured
 * against an expected extent and the direction of their triangles, and Append() is checked for
 * moved vertices, shifted indices and merged blend shapes. The skinned tests bake a two-vertex
 * stick into a separate mesh, moved by blend shapes or by a bone, so the result can be compared
 * with the untouched source.
 */
#include "platform/mesh.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/mesh_primitives.h"
#include "platform/skinned_mesh_renderer.h"

namespace platform {
namespace {

// One row of the shape table. The mesh is built inside the loop, so a failure there is already
// reported under the row's name.
struct Primitive {
  const char* name;
  std::function<Mesh()> make;
  Vec3 size;  // expected extent of the vertices
};

// Grows a box around the vertices, starting inside out so that the first vertex sets both ends,
// and returns its size. On a centred mesh lo is -hi and their sum is zero; if not, the test is
// marked as failed but the size is still returned.
Vec3 Extent(const Mesh& mesh) {
  Vec3 lo(1e9f), hi(-1e9f);
  for (const Vec3& p : mesh.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  EXPECT_NEAR(glm::length(lo + hi), 0.0f, 1e-4f) << "centred on the origin";
  return hi - lo;
}

// Every shape is convex and centred, so each front face must point away from the origin and
// agree with its own vertex normals; a flipped triangle or normal shows up here.
TEST(MeshPrimitives, AreWholeSizedAndFaceOutward) {
  // The round shapes have 8, 12 or 16 segments, multiples of four, so vertices reach the full
  // width in both x and z; six segments would give only 0.866 of it on one axis. The short capsule
  // is lower than its two caps, which alone make the expected height of 1.
  const Primitive shapes[] = {
      {"box",
       [] {
         return MakeBox({2, 1, 3});
       },
       {2, 1, 3}},
      {"rounded box",
       [] {
         return MakeRoundedBox({2, 1, 3}, 0.3f, 3);
       },
       {2, 1, 3}},
      {"over-rounded box",
       [] {
         // The radius is far beyond the half size of 0.5, yet the box must keep its outer size.
         return MakeRoundedBox({1, 1, 1}, 5.0f, 2);
       },
       {1, 1, 1}},
      {"cylinder", [] { return MakeCylinder(0.5f, 2.0f, 12); }, {1, 2, 1}},
      {"cone", [] { return MakeCone(1.0f, 2.0f, 8); }, {2, 2, 2}},
      {"sphere", [] { return MakeSphere(1.5f, 16, 8); }, {3, 3, 3}},
      {"capsule", [] { return MakeCapsule(0.5f, 3.0f, 16, 7); }, {1, 3, 1}},
      {"short capsule", [] { return MakeCapsule(0.5f, 0.2f, 8, 4); }, {1, 1, 1}},
      {"plane",
       [] {
         return MakePlane({4, 2}, 3);
       },
       {4, 0, 2}},
  };
  for (const Primitive& shape : shapes) {
    SCOPED_TRACE(shape.name);
    const Mesh mesh = shape.make();
    EXPECT_EQ(mesh.Validate(), "");
    EXPECT_GT(mesh.triangleCount(), 0);
    ASSERT_EQ(mesh.colors.size(), mesh.positions.size());
    const Vec3 extent = Extent(mesh);
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_NEAR(extent[axis], shape.size[axis], 2e-3f);
    int wrong = 0;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
      const Vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                 c = mesh.positions[mesh.indices[t + 2]];
      // The direction follows the winding order of a, b, c, and the length is twice the triangle's
      // area.
      const Vec3 face = glm::cross(b - a, c - a);
      // A triangle collapsed to a line or point has no direction to test.
      if (glm::length(face) < 1e-9f) continue;
      const Vec3 centre = (a + b + c) / 3.0f;
      // For a convex shape around the origin, a face's centre also points outward. The flat plane
      // contains the origin, so that product would be zero; its faces are compared with up
      // instead.
      const bool outward = glm::dot(face, shape.size.y == 0 ? kUp : centre) > 0.0f;
      bool agrees = true;
      for (int k = 0; k < 3; ++k)
        agrees = agrees && glm::dot(face, mesh.normals[mesh.indices[t + k]]) > 0.0f;
      if (!outward || !agrees) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "of " << mesh.triangleCount() << " triangles";
    for (const Vec3& n : mesh.normals)
      EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
  }
}

TEST(MeshPrimitives, RoundedBoxKeepsItsCornersInsideTheRounding) {
  const float r = 0.25f;
  const Mesh mesh = MakeRoundedBox({1, 1, 1}, r, 4);
  // Clamping a vertex to this inner box gives the nearest point inside it, and the surface must
  // lie r away from there: (0.5, 0, 0) clamps to (0.25, 0, 0), which is 0.25 off.
  const Vec3 inner(0.5f - r);
  for (const Vec3& p : mesh.positions) {
    const Vec3 offset = p - glm::clamp(p, -inner, inner);
    EXPECT_NEAR(glm::length(offset), r, 1e-4f);
  }
}

TEST(MeshAppend, PlacesTheOtherMeshAndFillsWhatOneSideLacks) {
  Mesh base = MakeBox({1, 1, 1}, Color(1, 0, 0, 1));
  // Taken before Append(), when it is still the base's own count; afterwards it serves as the
  // index of the roof's first vertex.
  const int baseVertices = base.vertexCount();
  base.AddBlendShape("Widen", std::vector<Vec3>(baseVertices, Vec3(1, 0, 0)));
  Mesh roof = MakePlane({1, 1});
  roof.colors.clear();
  roof.AddBlendShape("Widen", std::vector<Vec3>(roof.vertexCount(), Vec3(0, 0, 2)));
  roof.AddBlendShape("Lift", std::vector<Vec3>(roof.vertexCount(), Vec3(0, 1, 0)));

  const Mat4 place = glm::rotate(glm::translate(Mat4(1.0f), Vec3(0, 2, 0)), glm::radians(90.0f),
                                 Vec3(1, 0, 0));  // up turns to +z
  base.Append(roof, place);

  EXPECT_EQ(base.Validate(), "");
  EXPECT_EQ(base.vertexCount(), baseVertices + roof.vertexCount());
  EXPECT_EQ(base.indices[base.indices.size() - 1], roof.indices.back() + baseVertices);
  const Vec3 placed = Vec3(place * Vec4(roof.positions[0], 1.0f));
  EXPECT_NEAR(glm::distance(base.positions[baseVertices], placed), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(base.normals[baseVertices], Vec3(0, 0, 1)), 1.0f, 1e-5f);
  EXPECT_EQ(base.colors[0], Color(1, 0, 0, 1));
  EXPECT_EQ(base.colors[baseVertices], Color(1.0f)) << "uncoloured parts come out white";
  ASSERT_EQ(base.blendShapeCount(), 2) << "same names merge";
  const BlendShape& widen = base.blendShapes[base.GetBlendShapeIndex("Widen")];
  EXPECT_EQ(widen.deltaPositions[0], Vec3(1, 0, 0));
  // The quarter turn about x takes the roof's offset (0, 0, 2) to (0, -2, 0). The move by 2 in y
  // must not apply to an offset; it would bring this to 0.
  EXPECT_NEAR(widen.deltaPositions[baseVertices].y, -2.0f, 1e-5f) << "offsets turn with the part";
  const BlendShape& lift = base.blendShapes[base.GetBlendShapeIndex("Lift")];
  EXPECT_EQ(lift.deltaPositions[0], Vec3(0.0f)) << "the base does not take part in Lift";
}

TEST(MeshValidate, NamesTheFault) {
  Mesh mesh = MakeBox({1, 1, 1});
  Log::Clear();
  EXPECT_EQ(mesh.AddBlendShape("Short", {Vec3(1, 0, 0)}), -1);
  EXPECT_EQ(mesh.blendShapeCount(), 0);
  EXPECT_EQ(Log::Lines().size(), 1u);
  // One stray index breaks both the count and the range, and the count is reported first. Adding 0
  // and 1 completes the triple, which brings the 999 itself to light.
  mesh.indices.push_back(999);
  EXPECT_EQ(mesh.Validate(), "index count is not a multiple of 3");
  mesh.indices.insert(mesh.indices.end(), {0, 1});
  EXPECT_EQ(mesh.Validate(), "index 999 is out of range");
  mesh.indices.resize(mesh.indices.size() - 3);
  mesh.BindToBone(2);
  EXPECT_EQ(mesh.Validate(), "bone 2 has no bind pose");
}

// A stick of two vertices with two shapes (out along x, up along y) on one bone.
class SkinnedMeshTest : public ::testing::Test {
 protected:
  SkinnedMeshTest() {
    mesh->positions = {{0, 0, 0}, {0, 1, 0}};
    mesh->normals = {kForward, kForward};
    mesh->AddBlendShape("Right", {{1, 0, 0}, {1, 0, 0}});
    mesh->AddBlendShape("Up", {{0, 0, 0}, {0, 2, 0}});
    // The renderer refers to this same mesh, so a test that binds it to a bone later changes what
    // body bakes.
    body.sharedMesh = mesh;
  }

  Engine engine;
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
  SkinnedMeshRenderer& body = engine.scene().Create("Body").AddComponent<SkinnedMeshRenderer>();
};

TEST_F(SkinnedMeshTest, WeightsBlendShapesByHundredthsWithoutClamping) {
  body.SetBlendShapeWeight(0, 50.0f);
  body.SetBlendShapeWeight(1, 180.0f);
  EXPECT_FLOAT_EQ(body.GetBlendShapeWeight(1), 180.0f);
  Mesh baked;
  body.BakeMesh(baked);
  EXPECT_NEAR(baked.positions[0].x, 0.5f, 1e-6f);
  EXPECT_NEAR(baked.positions[1].x, 0.5f, 1e-6f);
  // Up lifts this vertex by 2 at weight 100, so 180 adds 3.6 to its rest height of 1; clamping at
  // 100 would give 3.
  EXPECT_NEAR(baked.positions[1].y, 1.0f + 3.6f, 1e-5f);
  EXPECT_EQ(mesh->positions[1], Vec3(0, 1, 0)) << "the shared mesh is untouched";
}

TEST_F(SkinnedMeshTest, BadIndexesAndWeightsAreLoggedAndIgnored) {
  body.SetBlendShapeWeight(0, 30.0f);
  Log::Clear();
  // With two shapes, 2 is the first index past the end. The last of the three calls has a valid
  // index but a NaN weight, and must leave the 30 in place.
  body.SetBlendShapeWeight(2, 10.0f);
  body.SetBlendShapeWeight(-1, 10.0f);
  body.SetBlendShapeWeight(0, std::nanf(""));
  EXPECT_EQ(Log::Lines().size(), 3u);
  EXPECT_FLOAT_EQ(body.GetBlendShapeWeight(0), 30.0f);
  EXPECT_FLOAT_EQ(body.GetBlendShapeWeight(2), 0.0f);

  // A look with fewer shapes no longer has shape 1, whatever it weighed before.
  body.SetBlendShapeWeight(1, 70.0f);
  auto plain = std::make_shared<Mesh>(*mesh);
  plain->blendShapes.resize(1);
  body.sharedMesh = plain;
  EXPECT_FLOAT_EQ(body.GetBlendShapeWeight(1), 0.0f);
}

TEST_F(SkinnedMeshTest, ClothingThatCopiesTheBoneListFollowsTheSameBones) {
  GameObject& bone = engine.scene().Create("Hips");
  mesh->BindToBone(0);
  mesh->bindPoses = {Mat4(1.0f)};
  body.bones = {Ref<GameObject>(bone)};
  body.rootBone = bone;

  SkinnedMeshRenderer& hat = engine.scene().Create("Hat").AddComponent<SkinnedMeshRenderer>();
  hat.sharedMesh = mesh;
  // Copies the references, not the bone, so a single transform moves both meshes.
  hat.bones = body.bones;
  hat.rootBone = body.rootBone;

  // The turn about z takes vertex 1 from (0, 1, 0) to (-1, 0, 0), and the move then puts it at
  // (-1, 0, 3). The normal lies along the turning axis and stays as it was.
  bone.transform().SetPositionAndRotation({0, 0, 3}, EulerDegrees({0, 0, 90}));
  Mesh bodyPose, hatPose;
  body.BakeMesh(bodyPose);
  hat.BakeMesh(hatPose);
  EXPECT_NEAR(glm::distance(bodyPose.positions[1], Vec3(-1, 0, 3)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(hatPose.positions[1], bodyPose.positions[1]), 0.0f, 1e-6f);
  EXPECT_NEAR(glm::dot(bodyPose.normals[1], kForward), 1.0f, 1e-5f);

  // No frame runs between this and the next bake, so the reference in hat.bones must count as lost
  // at once.
  engine.scene().DestroyImmediate(bone);
  hat.BakeMesh(hatPose);
  EXPECT_EQ(hatPose.positions[1], Vec3(0, 1, 0)) << "a lost bone leaves the bind pose";
}

}  // namespace
}  // namespace platform
