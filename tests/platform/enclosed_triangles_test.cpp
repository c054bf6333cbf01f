/*
 * Checks the removal of triangles that lie wholly inside another solid of a set, and the joining
 * of what is left into one mesh. WithoutEnclosed takes parts, a mesh with its placement, and
 * returns one mesh per part in the same order, which is how results are matched to inputs here.
 * JoinSolids is compared with appending the surviving parts by hand.
 */
#include "platform/enclosed_triangles.h"

#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/mesh_primitives.h"

namespace platform {
namespace {

Mat4 At(Vec3 position) {
  return glm::translate(Mat4(1.0f), position);
}

struct Case {
  const char* name;
  std::vector<MeshPart> parts;
  std::vector<int> kept;  // triangles left of each part; -1 for all of them
};

TEST(WithoutEnclosed, DropsOnlyTrianglesWhollyInsideAnotherPart) {
  // Boxes are given by full size and have 12 triangles. In the second case the small box ends at x
  // = 1, inside the big one's 0 to 4, so that face's two triangles go and 10 stay. In the last,
  // the box's centre is about 1.2 from the ball's centre, past its radius of 1, though within its
  // bounds of -1 to 1.
  const Case cases[] = {
      {"a ball inside a box goes whole",
       {{MakeBox({2, 2, 2}), At({0, 0, 0})}, {MakeSphere(0.5f, 8, 4), At({0, 0, 0})}},
       {-1, 0}},
      {"the face sunk in a bigger box goes; faces half out stay",
       {{MakeBox({2, 2, 2}), At({0, 0, 0})}, {MakeBox({4, 4, 4}), At({2, 0, 0})}},
       {10, -1}},
      {"faces that only touch stay",
       {{MakeBox({2, 2, 2}), At({0, 0, 0})}, {MakeBox({2, 2, 2}), At({2, 0, 0})}},
       {-1, -1}},
      {"inside a ball's box but outside the ball stays",
       {{MakeSphere(1.0f, 16, 8), At({0, 0, 0})}, {MakeBox(Vec3(0.1f)), At({0.85f, 0.85f, 0})}},
       {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Mesh> out = WithoutEnclosed(c.parts);
    ASSERT_EQ(out.size(), c.parts.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
      SCOPED_TRACE(i);
      const int all = c.parts[i].mesh.triangleCount();
      EXPECT_EQ(out[i].triangleCount(), c.kept[i] < 0 ? all : c.kept[i]);
      EXPECT_EQ(out[i].Validate(), "");
      if (out[i].triangleCount() == 0) {
        EXPECT_EQ(out[i].vertexCount(), 0) << "no vertex left over";
      }
    }
  }
}

// Each vertex kept is one of the part's own, with all it carries.
TEST(WithoutEnclosed, KeptVerticesKeepTheirOwnData) {
  Mesh box = MakeBox({2, 2, 2});
  std::vector<Vec3> lift;
  for (std::size_t v = 0; v < box.positions.size(); ++v) {
    box.uvs[v] = Vec2(static_cast<float>(v), 0.0f);  // tells where each vertex came from
    box.colors[v] = Color(0.01f * static_cast<float>(v), 0.5f, 0.0f, 1.0f);
    lift.push_back(Vec3(0.0f, static_cast<float>(v), 0.0f));
  }
  box.AddBlendShape("Lift", lift);
  const std::vector<MeshPart> parts{{box, At({0, 0, 0})}, {MakeBox({4, 4, 4}), At({2, 0, 0})}};

  const Mesh kept = WithoutEnclosed(parts)[0];

  ASSERT_EQ(kept.Validate(), "");
  EXPECT_EQ(kept.vertexCount(), 20) << "the sunk face's four corners are not used any more";
  for (std::size_t v = 0; v < kept.positions.size(); ++v) {
    // The u written above leads back to the source vertex, so the test does not depend on the
    // order in which vertices are kept.
    const auto from = static_cast<std::size_t>(kept.uvs[v].x);
    EXPECT_EQ(kept.positions[v], box.positions[from]);
    EXPECT_EQ(kept.normals[v], box.normals[from]);
    EXPECT_EQ(kept.colors[v], box.colors[from]);
    EXPECT_EQ(kept.blendShapes[0].deltaPositions[v], lift[from]);
  }
  // A triangle of the +x face has x = 1 three times, sum 3; one on another face has x = -1 at
  // least once, so its sum is 1 at most.
  for (std::size_t t = 0; t < kept.indices.size(); t += 3)
    EXPECT_LT(kept.positions[kept.indices[t]].x + kept.positions[kept.indices[t + 1]].x +
                  kept.positions[kept.indices[t + 2]].x,
              3.0f)
        << "no triangle of the +x face is left";
}

TEST(WithoutEnclosed, DropsTrianglesPointingPastTheVertices) {
  Mesh box = MakeBox({1, 1, 1});
  // Index 99 is past the box's 24 vertices. With a single part nothing can enclose it, so the
  // thirteenth triangle can only go because of its index.
  box.indices.insert(box.indices.end(), {0, 1, 99});
  const std::vector<MeshPart> parts{{box, Mat4(1.0f)}};

  const Mesh kept = WithoutEnclosed(parts)[0];

  EXPECT_EQ(kept.triangleCount(), 12);
  EXPECT_EQ(kept.Validate(), "");
}

TEST(JoinSolids, AppendsTheKeptTrianglesAtEachPartsPlace) {
  const std::vector<MeshPart> parts{{MakeBox({2, 2, 2}), At({0, 5, 0})},
                                    {MakeSphere(0.5f, 8, 4), At({0, 5, 0})},
                                    {MakeBox({1, 1, 1}), At({3, 5, 0})}};

  const Mesh joined = JoinSolids(parts);

  // The ball in parts[1] lies inside the first box and adds nothing. Exact equality also fixes the
  // order: surviving parts follow one another as they were given.
  Mesh expected;
  expected.Append(parts[0].mesh, parts[0].at);
  expected.Append(parts[2].mesh, parts[2].at);
  EXPECT_EQ(joined.positions, expected.positions);
  EXPECT_EQ(joined.normals, expected.normals);
  EXPECT_EQ(joined.indices, expected.indices);
}

}  // namespace
}  // namespace platform
