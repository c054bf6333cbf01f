#include "render/mesh_batcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/mesh_primitives.h"

namespace render {
namespace {

// A triangle as the screen gets it: world corners (rounded to a millimetre) and colour.
using Shown = std::tuple<int, int, int, int, int, int, int, int, int, std::uint32_t>;

Shown Corners(const Vec3& a, const Vec3& b, const Vec3& c, std::uint32_t color) {
  auto mm = [](float v) { return static_cast<int>(std::lround(v * 1000.0f)); };
  return {mm(a.x), mm(a.y), mm(a.z), mm(b.x), mm(b.y), mm(b.z), mm(c.x), mm(c.y), mm(c.z), color};
}

std::shared_ptr<platform::Mesh> Triangle(Color color = Color(1.0f)) {
  auto mesh = std::make_shared<platform::Mesh>();
  mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh->normals = {platform::kUp, platform::kUp, platform::kUp};
  mesh->colors = {color, color, color};
  mesh->indices = {0, 1, 2};
  return mesh;
}

MeshDraw Draw(std::shared_ptr<platform::Mesh> mesh, Vec3 at, Color tint = Color(1.0f)) {
  MeshDraw d;
  d.mesh = std::move(mesh);
  d.model = glm::translate(Mat4(1.0f), at);
  d.bounds = Placed(BoxAround(d.mesh->positions), d.model);
  d.color = tint;
  return d;
}

// A view over everything the tests place.
FrameView Everywhere() {
  return {.viewProjection = glm::ortho(-1000.0f, 1000.0f, -1000.0f, 1000.0f, -1000.0f, 1000.0f)};
}

void AddMerged(const MergedMesh& merged, std::vector<Shown>& out) {
  for (std::size_t i = 0; i + 2 < merged.indices.size(); i += 3) {
    const MeshVertex& a = merged.vertices[merged.indices[i]];
    out.push_back(Corners(a.position, merged.vertices[merged.indices[i + 1]].position,
                          merged.vertices[merged.indices[i + 2]].position, a.color));
  }
}

// What the draws should look like on screen, each triangle of each draw once.
std::vector<Shown> Expected(const std::vector<MeshDraw>& draws) {
  std::vector<Shown> out;
  for (const MeshDraw& d : draws) {
    const platform::Mesh& m = *d.mesh;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      auto at = [&](std::size_t k) { return Vec3(d.model * Vec4(m.positions[m.indices[k]], 1)); };
      out.push_back(Corners(at(i), at(i + 1), at(i + 2), PackColor(m.colors[0] * d.color)));
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

struct Frame {
  std::vector<Shown> merged;  // every merged triangle, static and moving
  std::vector<const MeshDraw*> unmerged;
};

Frame Gather(MeshBatcher& batcher, const std::vector<MeshDraw>& draws) {
  Frame frame;
  batcher.Gather(draws, Everywhere(), frame.unmerged);
  for (const MergedMesh& merged : batcher.staticMeshes())
    AddMerged(merged, frame.merged);
  AddMerged(batcher.moving(), frame.merged);
  std::sort(frame.merged.begin(), frame.merged.end());
  return frame;
}

// Each frame's merged triangles are exactly that frame's draws, whatever settled before.
TEST(MeshBatcherTest, EveryFrameShowsItsOwnDrawsOnce) {
  const auto crate = Triangle(Color(0.5f, 0.25f, 1.0f, 1.0f));
  const auto sign = Triangle();
  const MeshDraw still = Draw(crate, {1, 0, 0});
  const MeshDraw tinted = Draw(sign, {2, 0, 0}, Color(0.2f, 0.4f, 0.6f, 1.0f));
  struct Case {
    std::string name;
    // The frames after the draws below have all settled.
    std::vector<std::vector<MeshDraw>> next;
  };
  const std::vector<Case> cases = {
      {"nothing changes", {{still, tinted}, {still, tinted}}},
      {"a settled draw moves",
       {{Draw(crate, {1, 0, 5}), tinted}, {Draw(crate, {1, 0, 6}), tinted}}},
      {"a settled draw goes", {{tinted}, {tinted}}},
      {"a settled draw changes its tint", {{Draw(crate, {1, 0, 0}, Color(0.1f)), tinted}}},
      {"a new draw comes", {{still, tinted, Draw(crate, {3, 0, 0})}}},
      {"a draw repeated in one place", {{still, still, tinted}, {still, tinted}}},
      {"everything goes", {{}, {still}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshBatcher batcher;
    const std::vector<MeshDraw> settled = {still, tinted};
    for (int f = 0; f <= MeshBatcher::kSettleFrames; ++f)
      Gather(batcher, settled);
    ASSERT_FALSE(batcher.staticMeshes().empty());
    for (const std::vector<MeshDraw>& draws : c.next) {
      const Frame frame = Gather(batcher, draws);
      EXPECT_TRUE(frame.unmerged.empty());
      EXPECT_EQ(frame.merged, Expected(draws));
    }
  }
}

TEST(MeshBatcherTest, StillDrawsAreMergedOnceAndMovingOnesEachFrame) {
  const auto wall = Triangle();
  const auto cart = Triangle();
  MeshBatcher batcher;
  std::uint64_t staticRevision = 0;
  for (int f = 0; f < 3 * MeshBatcher::kSettleFrames; ++f) {
    const std::vector<MeshDraw> draws = {Draw(wall, {0, 0, 0}), Draw(cart, {0.1f * f, 0, 0})};
    Gather(batcher, draws);
    if (f == 2 * MeshBatcher::kSettleFrames) staticRevision = batcher.staticMeshes()[0].revision;
  }
  ASSERT_EQ(batcher.staticMeshes().size(), 1u);
  // Built once when the wall settled, and left alone while only the cart moves.
  EXPECT_EQ(batcher.staticMeshes()[0].revision, staticRevision);
  EXPECT_EQ(batcher.staticMeshes()[0].indices.size(), 3u);
  EXPECT_EQ(batcher.moving().indices.size(), 3u);
}

TEST(MeshBatcherTest, OnlyTheStaticMeshHoldingAChangeIsRebuilt) {
  const auto brick = Triangle();
  // Enough settled draws to fill several static meshes.
  const int perMesh = static_cast<int>(MeshBatcher::kMaxStaticVertices / 3);
  std::vector<MeshDraw> draws;
  for (int i = 0; i < 3 * perMesh; ++i)
    draws.push_back(Draw(brick, {static_cast<float>(i), 0, 0}));
  MeshBatcher batcher;
  for (int f = 0; f <= MeshBatcher::kSettleFrames; ++f)
    Gather(batcher, draws);
  const std::vector<MergedMesh>& statics = batcher.staticMeshes();
  ASSERT_GE(statics.size(), 3u);
  std::vector<std::uint64_t> revisions;
  for (const MergedMesh& merged : statics) {
    EXPECT_LE(merged.vertices.size(), MeshBatcher::kMaxStaticVertices);
    revisions.push_back(merged.revision);
  }
  draws.pop_back();
  const Frame frame = Gather(batcher, draws);
  EXPECT_EQ(frame.merged, Expected(draws));
  int rebuilt = 0;
  for (std::size_t i = 0; i < statics.size(); ++i)
    rebuilt += statics[i].revision != revisions[i];
  EXPECT_EQ(rebuilt, 1);
}

// So the renderer can leave out what is out of view, draws settle into meshes by where they stand.
TEST(MeshBatcherTest, FarApartDrawsSettleIntoSeparateMeshesBoundedByTheirVertices) {
  const auto stall = Triangle();
  const float far = 3 * MeshBatcher::kCellSize;
  const std::vector<MeshDraw> draws = {Draw(stall, {1, 0, 1}), Draw(stall, {2, 0, 2}),
                                       Draw(stall, {far, 0, 0})};
  MeshBatcher batcher;
  for (int f = 0; f <= MeshBatcher::kSettleFrames; ++f)
    Gather(batcher, draws);
  std::vector<Bounds> filled;
  for (const MergedMesh& merged : batcher.staticMeshes())
    if (!merged.indices.empty()) filled.push_back(merged.bounds);
  ASSERT_EQ(filled.size(), 2u);
  const Bounds& near = filled[0].high.x < far ? filled[0] : filled[1];
  const Bounds& away = filled[0].high.x < far ? filled[1] : filled[0];
  EXPECT_EQ(near.low, Vec3(1, 0, 1));
  EXPECT_EQ(near.high, Vec3(3, 1, 2));
  EXPECT_EQ(away.low, Vec3(far, 0, 0));
}

TEST(MeshBatcherTest, DrawsTheMergedShaderCannotShowAreLeftAlone) {
  const auto mesh = Triangle();
  MeshDraw glass = Draw(mesh, {0, 0, 0}, Color(1, 1, 1, 0.5f));
  glass.transparent = true;
  MeshDraw glow = Draw(mesh, {1, 0, 0});
  glow.lit = false;
  const MeshDraw bright = Draw(mesh, {2, 0, 0}, Color(1.5f, 1, 1, 1));
  MeshDraw empty = Draw(std::make_shared<platform::Mesh>(), {3, 0, 0});
  MeshDraw body = Draw(mesh, {4, 0, 0});
  body.dynamic = true;
  const std::vector<MeshDraw> draws = {glass, glow, bright, empty, body};
  MeshBatcher batcher;
  Frame frame;
  for (int f = 0; f <= 2 * MeshBatcher::kSettleFrames; ++f)
    frame = Gather(batcher, draws);
  ASSERT_EQ(frame.unmerged.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(frame.unmerged[i], &draws[i]);
  // A deformed mesh changes under a still placement: it is merged afresh every frame.
  EXPECT_TRUE(batcher.staticMeshes().empty());
  EXPECT_EQ(frame.merged, Expected({body}));
}

TEST(MeshBatcherTest, ShadowCastersComeFirst) {
  const auto mesh = Triangle();
  MeshDraw pole = Draw(mesh, {0, 0, 0});
  pole.castsShadow = true;
  const MeshDraw mat = Draw(mesh, {5, 0, 0});
  MeshBatcher batcher;
  std::vector<const MeshDraw*> unmerged;
  batcher.Gather({mat, pole, mat}, Everywhere(), unmerged);
  const MergedMesh& moving = batcher.moving();
  ASSERT_EQ(moving.indices.size(), 9u);
  ASSERT_EQ(moving.casterIndexCount, 3u);
  for (std::size_t i = 0; i < moving.casterIndexCount; ++i)
    EXPECT_LT(moving.vertices[moving.indices[i]].position.x, 1.5f);
  // The shadows' extent is the pole's alone.
  EXPECT_EQ(moving.casterBounds.low, Vec3(0, 0, 0));
  EXPECT_EQ(moving.casterBounds.high, Vec3(1, 1, 0));
}

// The lit pass draws what lies on the ground after what stands on it, and the grass under a floor
// after the floor, so the depth test spares the covered pixels; floors at one height keep their
// order, so a tie between them looks as before.
TEST(MeshBatcherTest, ASettledMeshLaysItsFloorsAfterItsCastersHighestFirst) {
  const auto mesh = Triangle();
  MeshDraw stall = Draw(mesh, {1, 0.5f, 0});
  stall.castsShadow = true;
  const MeshDraw grass = Draw(mesh, {2, -0.04f, 0}), road = Draw(mesh, {3, -0.02f, 0}),
                 mat = Draw(mesh, {4, -0.02f, 0}), floor = Draw(mesh, {5, 0, 0});
  MeshBatcher batcher;
  for (int f = 0; f <= MeshBatcher::kSettleFrames; ++f)
    Gather(batcher, {grass, road, stall, mat, floor});
  ASSERT_EQ(batcher.staticMeshes().size(), 1u);
  const MergedMesh& merged = batcher.staticMeshes()[0];
  ASSERT_EQ(merged.indices.size(), 15u);
  EXPECT_EQ(merged.casterIndexCount, 3u);
  std::vector<float> order;
  for (std::size_t i = 0; i < merged.indices.size(); i += 3)
    order.push_back(merged.vertices[merged.indices[i]].position.x);
  EXPECT_EQ(order, (std::vector<float>{1, 5, 3, 4, 2}));
  EXPECT_EQ(merged.casterBounds.low, Vec3(1, 0.5f, 0));
  EXPECT_EQ(merged.casterBounds.high, Vec3(2, 1.5f, 0));
}

// Moving draws are merged only where the frame can show them: in the lit pass when in view, in
// the shadow pass when their shadow reaches the view.
TEST(MeshBatcherTest, MovingDrawsOutOfViewAreLeftOut) {
  // Looking straight down on -10..10 in x and z; the light slants towards -x.
  const FrameView view{.viewProjection = glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, -100.0f, 100.0f) *
                                         glm::lookAt(Vec3(0, 50, 0), Vec3(0, 0, 0), Vec3(0, 0, -1)),
                       .light = glm::normalize(Vec3(-1, -1, 0))};
  auto pole = std::make_shared<platform::Mesh>(*Triangle());
  pole->positions[2].y = 20.0f;  // its shadow reaches 20 m along -x
  struct Case {
    std::string name;
    MeshDraw draw;
    bool castsShadow;
    bool lit, shadow;  // in the lit pass, in the shadow pass
  };
  const std::vector<Case> cases = {
      {"a caster in view", Draw(Triangle(), {0, 0, 0}), true, true, true},
      {"a draw in view", Draw(Triangle(), {0, 0, 0}), false, true, false},
      {"a tall caster beside the view", Draw(pole, {15, 0, 0}), true, false, true},
      {"a tall draw beside the view", Draw(pole, {15, 0, 0}), false, false, false},
      {"a low caster beside the view", Draw(Triangle(), {15, 0, 0}), true, false, false},
      {"a caster whose shadow falls away from the view", Draw(pole, {-15, 0, 0}), true, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshDraw draw = c.draw;
    draw.castsShadow = c.castsShadow;
    draw.dynamic = true;
    MeshBatcher batcher;
    std::vector<const MeshDraw*> unmerged;
    batcher.Gather({draw}, view, unmerged);
    const MergedMesh& moving = batcher.moving();
    EXPECT_EQ(moving.indices.size() - moving.firstShown, c.lit ? 3u : 0u);
    EXPECT_EQ(moving.casterIndexCount, c.shadow ? 3u : 0u);
  }
}

// One frame holding every kind at once keeps each pass's range whole.
TEST(MeshBatcherTest, ThePassesDrawOneRangeEachFromOneMovingMesh) {
  const FrameView view{.viewProjection = glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, -100.0f, 100.0f) *
                                         glm::lookAt(Vec3(0, 50, 0), Vec3(0, 0, 0), Vec3(0, 0, -1)),
                       .light = glm::normalize(Vec3(-1, -1, 0))};
  auto pole = std::make_shared<platform::Mesh>(*Triangle());
  pole->positions[2].y = 20.0f;
  MeshDraw outside = Draw(pole, {15, 0, 0}), inside = Draw(pole, {0, 0, 0}),
           flat = Draw(Triangle(), {1, 0, 0});
  outside.castsShadow = inside.castsShadow = true;
  MeshBatcher batcher;
  std::vector<const MeshDraw*> unmerged;
  batcher.Gather({flat, inside, outside}, view, unmerged);
  const MergedMesh& moving = batcher.moving();
  auto xOf = [&](std::size_t index) { return moving.vertices[moving.indices[index]].position.x; };
  ASSERT_EQ(moving.indices.size(), 9u);
  EXPECT_EQ(moving.firstShown, 3u);
  EXPECT_EQ(moving.casterIndexCount, 6u);
  EXPECT_FLOAT_EQ(xOf(0), 15.0f);  // the shadow pass alone
  EXPECT_FLOAT_EQ(xOf(3), 0.0f);   // both passes
  EXPECT_FLOAT_EQ(xOf(6), 1.0f);   // the lit pass alone
}

TEST(MeshVerticesTest, PlacesTurnsAndTintsAndDropsTrianglesOutsideTheVertices) {
  platform::Mesh mesh;
  mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  mesh.normals = {{1, 0, 0}};  // the rest fall back to up
  mesh.indices = {0, 1, 2, 0, 1, 7};
  const Mat4 model =
      glm::rotate(glm::translate(Mat4(1.0f), Vec3(0, 2, 0)), glm::radians(90.0f), Vec3(0, 1, 0));
  std::vector<MeshVertex> vertices = {{}};  // appended after what is there
  std::vector<std::uint32_t> indices;
  AppendMesh(mesh, model, Color(0.5f, 1, 1, 1), vertices, indices);
  ASSERT_EQ(vertices.size(), 4u);
  EXPECT_EQ(indices, (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_NEAR(glm::distance(vertices[2].position, Vec3(0, 2, -1)), 0.0f, 1e-5f);
  EXPECT_EQ(vertices[1].normal, PackNormal(Vec3(0, 0, -1)));
  EXPECT_EQ(vertices[2].normal, PackNormal(Vec3(0, 1, 0)));
  EXPECT_EQ(vertices[1].color, PackColor(Color(0.5f, 1, 1, 1)));
}

// A batch is filled mesh by mesh: its arrays grow as push_back would, not to each mesh's exact
// end, which would move everything appended so far at every mesh.
TEST(MeshVerticesTest, ABatchFilledMeshByMeshMovesItsArraysRarely) {
  platform::Mesh mesh;
  mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  mesh.indices = {0, 1, 2};
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  int vertexMoves = 0, indexMoves = 0;
  for (int i = 0; i < 256; ++i) {
    const MeshVertex* vertexData = vertices.data();
    const std::uint32_t* indexData = indices.data();
    AppendMesh(mesh, Mat4(1.0f), Color(1.0f), vertices, indices);
    vertexMoves += vertices.data() != vertexData;
    indexMoves += indices.data() != indexData;
  }
  ASSERT_EQ(vertices.size(), 768u);
  EXPECT_LE(vertexMoves, 12);
  EXPECT_LE(indexMoves, 12);
}

// What the GPU reads from a packed normal: each signed 10-bit field over 511, no lower than -1.
Vec3 Unpacked(std::uint32_t packed) {
  Vec3 n;
  for (int k = 0; k < 3; ++k) {
    const auto field = static_cast<std::int32_t>((packed >> (10 * k)) & 0x3FFu);
    n[k] = std::max(static_cast<float>(field >= 512 ? field - 1024 : field) / 511.0f, -1.0f);
  }
  return n;
}

TEST(MeshVerticesTest, PackedNormalsReadBackAsTheirDirection) {
  const Vec3 normals[] = {{1, 0, 0},
                          {0, -1, 0},
                          {0, 0, 1},
                          {-1, 0, 0},
                          {0.6f, 0, -0.8f},
                          {3, 4, 12},
                          {-2e-3f, 1e-3f, 2e-3f},
                          {0.577f, -0.577f, 0.577f}};
  for (const Vec3& n : normals) {
    SCOPED_TRACE(testing::PrintToString(std::vector<float>{n.x, n.y, n.z}));
    const Vec3 back = Unpacked(PackNormal(n));
    EXPECT_LE(glm::distance(back, glm::normalize(n)), 1.5e-3f);
  }
  EXPECT_EQ(Unpacked(PackNormal(Vec3(0.0f))), Vec3(0.0f)) << "a zero normal stays zero";
}

// However a placement turns and stretches a mesh, each vertex's normal reads back pointing the
// way the placement turns it, and long enough to keep its precision.
TEST(MeshVerticesTest, PlacedNormalsReadBackTurnedWithThePlacement) {
  const Mat4 turn = glm::rotate(Mat4(1.0f), glm::radians(35.0f), glm::normalize(Vec3(1, 2, 3)));
  const struct {
    const char* name;
    Mat4 model;
  } placements[] = {
      {"as built", Mat4(1.0f)},
      {"turned and shrunk evenly", glm::scale(turn, Vec3(0.25f))},
      {"breathing", glm::scale(turn, Vec3(0.99f, 1.02f, 0.99f))},
      {"flattened", glm::scale(turn, Vec3(1.0f, 0.05f, 1.0f))},
  };
  const platform::Mesh ball = platform::MakeSphere(1.0f, 12, 6);
  for (const auto& p : placements) {
    SCOPED_TRACE(p.name);
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    AppendMesh(ball, p.model, Color(1.0f), vertices, indices);
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(p.model)));
    for (std::size_t v = 0; v < vertices.size(); ++v) {
      const Vec3 back = Unpacked(vertices[v].normal);
      EXPECT_LE(glm::distance(glm::normalize(back), glm::normalize(normalMatrix * ball.normals[v])),
                3e-3f);
      EXPECT_GE(glm::length(back), 0.96f);
      EXPECT_LE(glm::length(back), 1.0f + 2e-3f);
    }
  }
}

// How each triangle turns about the placed normals at its corners: +1 where its winding runs
// round the outward side as the built sphere's does, -1 the other way.
std::vector<int> WindingAgainstNormals(const Mat4& model) {
  const platform::Mesh ball = platform::MakeSphere(1.0f, 12, 6);
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  AppendMesh(ball, model, Color(1.0f), vertices, indices);
  std::vector<int> turns;
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const Vec3 a = vertices[indices[t]].position, b = vertices[indices[t + 1]].position,
               c = vertices[indices[t + 2]].position;
    const Vec3 outward = Unpacked(vertices[indices[t]].normal) +
                         Unpacked(vertices[indices[t + 1]].normal) +
                         Unpacked(vertices[indices[t + 2]].normal);
    const float turn = glm::dot(glm::cross(b - a, c - a), outward);
    if (std::abs(turn) > 1e-6f) turns.push_back(turn > 0.0f ? 1 : -1);
  }
  return turns;
}

// The passes that leave out faces turned away rely on the winding: a mirroring placement must
// not turn the shapes inside out.
TEST(MeshVerticesTest, PlacedTrianglesKeepTheirWindingAboutTheOutside) {
  const std::vector<int> built = WindingAgainstNormals(Mat4(1.0f));
  ASSERT_FALSE(built.empty());
  const struct {
    const char* name;
    Vec3 scale;
  } placements[] = {
      {"mirrored in x", {-1, 1, 1}},
      {"mirrored in x and z (a half turn)", {-1, 1, -1}},
      {"mirrored in every axis", {-2, -1, -1}},
      {"squashed", {1, 0.3f, 1}},
  };
  for (const auto& p : placements) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(WindingAgainstNormals(glm::scale(Mat4(1.0f), p.scale)), built);
  }
}

}  // namespace
}  // namespace render
