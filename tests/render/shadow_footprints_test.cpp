/*
 * Checks how ShadowFootprints keeps one picture, seen from above, of the shadows that static
 * meshes throw on the ground. Each test hands Update() a list of meshes and a light direction,
 * then reads which texels to clear, which meshes to draw again, and what ground the picture covers
 * at what size. Update() compares with what it saw before, so the order of calls matters: the
 * first call makes the picture and later ones report only changes. The meshes carry just bounds,
 * an index count and a revision, with no vertices.
 */
#include "render/shadow_footprints.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace render {
namespace {

// Straight down, so a caster's shadow covers the ground under its box.
const Vec3 kDown(0.0f, -1.0f, 0.0f);

// The Vec2 corners are ground positions, so their y is the world's z, and the box stands 1 high.
// An index count above zero makes it a caster. A test that changes a mesh must also give it a new
// revision.
MergedMesh Caster(Vec2 low, Vec2 high, std::uint64_t revision = 1) {
  MergedMesh mesh;
  mesh.casterIndexCount = 3;
  mesh.casterBounds = {{low.x, 0.0f, low.y}, {high.x, 1.0f, high.y}};
  mesh.revision = revision;
  return mesh;
}

// A static mesh of floors alone: no shadow.
MergedMesh Floor(std::uint64_t revision = 1) {
  MergedMesh mesh;
  mesh.revision = revision;
  return mesh;
}

// The ground the texels cover in the picture `footprints` keeps.
GroundRect GroundOf(const ShadowFootprints& footprints, const TexelRect& t) {
  // Texel rects end before x1 and y1. With 20 m over 800 texels each is 0.025 m wide, and the full
  // rect gives back exactly the covered ground.
  const GroundRect& c = footprints.covered();
  const Vec2 texel = (c.high - c.low) / Vec2(footprints.width(), footprints.height());
  return {c.low + Vec2(t.x0, t.y0) * texel, c.low + Vec2(t.x1, t.y1) * texel};
}

TEST(ShadowFootprintsTest, TheFirstPictureCoversEveryShadowWithRoomAround) {
  ShadowFootprints footprints;
  const std::vector<MergedMesh> statics = {Caster({0, 0}, {2, 2}), Floor(),
                                           Caster({10, 0}, {12, 4})};
  const ShadowFootprints::Redraw first = footprints.Update(statics, kDown, 0.01f);
  EXPECT_TRUE(first.remade);
  EXPECT_EQ(first.meshes, (std::vector<std::size_t>{0, 2}));
  // The shadows span 0 to 12 by 0 to 4, and 4 m of room on each side makes that -4 to 16 by -4 to
  // 8.
  EXPECT_EQ(footprints.covered().low, Vec2(-4, -4));
  EXPECT_EQ(footprints.covered().high, Vec2(16, 8));
  EXPECT_EQ(footprints.width(), 800);  // 20 m at 40 texels a metre
  EXPECT_EQ(footprints.height(), 480);
  EXPECT_EQ(first.texels, (TexelRect{0, 0, 800, 480}));
  EXPECT_TRUE(footprints.footprints()[1].empty());

  // The same revisions and the same light leave nothing to do.
  const ShadowFootprints::Redraw again = footprints.Update(statics, kDown, 0.01f);
  EXPECT_FALSE(again.remade);
  EXPECT_TRUE(again.texels.empty());
  EXPECT_TRUE(again.meshes.empty());
}

// A change clears the ground both its old and its new shadow cover and draws again every shadow
// reaching the cleared texels, also one reaching only into their rounding.
TEST(ShadowFootprintsTest, AChangeRedrawsTheStaleGroundAndTheShadowsReachingIt) {
  // The second box starts at 2.51, only 0.01 m past where the first one ends once moved. That is
  // less than a texel of 0.025 m, so it is reached only through rounding.
  const std::vector<MergedMesh> before = {Caster({0, 0}, {2, 2}), Caster({2.51f, 0}, {4, 2}),
                                          Caster({10, 0}, {12, 4}), Floor()};
  struct Case {
    std::string name;
    std::function<void(std::vector<MergedMesh>&, Vec3&)> change;
    bool remade;
    // Indexes into the static meshes. This can be empty while texels still need clearing, as when
    // a caster goes and no other shadow reaches its ground.
    std::vector<std::size_t> meshes;
    GroundRect stale;  // must be cleared
  };
  const std::vector<Case> cases = {
      {"nothing", [](auto&, auto&) {}, false, {}, {}},
      {"a mesh moved a little",
       [](auto& s, auto&) {
         // The old shadow ends at 2 and the new one starts at 0.5, so the stale ground is both
         // together, 0 to 2.5.
         s[0] = Caster({0.5f, 0}, {2.5f, 2}, 2);
       },
       false,
       {0, 1},
       {{0, 0}, {2.5f, 2}}},
      {"a mesh emptied of casters",
       [](auto& s, auto&) { s[2] = Floor(2); },
       false,
       {},
       {{10, 0}, {12, 4}}},
      {"floors changed where no shadow falls",
       [](auto& s, auto&) { s[3] = Floor(2); },
       false,
       {},
       {}},
      {"a mesh moved past the picture's edge",
       [](auto& s, auto&) {
         // The picture ends at x = 16, so a box at 30 cannot fit and everything is drawn anew.
         s[2] = Caster({30, 0}, {32, 4}, 2);
       },
       true,
       {0, 1, 2},
       {{0, 0}, {32, 4}}},
      {"the light turned",
       [](auto&, Vec3& light) { light = glm::normalize(Vec3(-1, -2, 0)); },
       true,
       {0, 1, 2},
       {{-0.5f, 0}, {12, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from its own picture of the same scene, so no change carries over to the
    // next.
    ShadowFootprints footprints;
    footprints.Update(before, kDown, 0.0f);
    std::vector<MergedMesh> after = before;
    Vec3 light = kDown;
    c.change(after, light);
    const ShadowFootprints::Redraw redraw = footprints.Update(after, light, 0.0f);
    EXPECT_EQ(redraw.remade, c.remade);
    EXPECT_EQ(redraw.meshes, c.meshes);
    EXPECT_EQ(redraw.texels.empty(), c.stale.empty());
    if (!c.stale.empty()) {
      // Holds and not equality, because the cleared texels may reach past the stale ground.
      EXPECT_TRUE(GroundOf(footprints, redraw.texels).Holds(c.stale));
    }
    if (redraw.remade) {
      EXPECT_EQ(redraw.texels, (TexelRect{0, 0, footprints.width(), footprints.height()}));
    }
  }
}

TEST(ShadowFootprintsTest, GroundTooWideForThePictureGetsFewerTexelsAMetre) {
  struct Case {
    std::string name;
    int largestTexture;  // 0: not limited
    int width;
  };
  const std::vector<Case> cases = {
      {"the picture's own limit", 0, ShadowFootprints::kMaxTexels},
      {"a GPU with a smaller limit", 2048, 2048},
      {"a GPU with a larger limit", 16384, ShadowFootprints::kMaxTexels},
      {"a driver that gives no limit", -1, ShadowFootprints::kMaxTexels},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShadowFootprints footprints;
    // Zero leaves the limit untouched, while -1 is passed on and must not shrink the picture.
    if (c.largestTexture) footprints.LimitTexels(c.largestTexture);
    // With its room the ground is 508 m by 10 m. At 40 texels a metre that would be 20320 wide,
    // over every limit here, but only 400 high, so just the width is cut.
    footprints.Update({Caster({0, 0}, {500, 2})}, kDown, 0.0f);
    EXPECT_EQ(footprints.width(), c.width);
    EXPECT_EQ(footprints.height(), 400);
  }
}

// The casters are drawn into the picture with this mapping and the ground samples it by its x and
// z from the picture's low corner: both must agree.
TEST(ShadowFootprintsTest, FromAboveLaysTheCoveredGroundOverThePicture) {
  ShadowFootprints footprints;
  footprints.Update({Caster({0, 0}, {2, 6})}, kDown, 0.0f);
  const GroundRect& c = footprints.covered();
  const Mat4 m = footprints.FromAbove();
  const Vec4 low = m * Vec4(c.low.x, 0.01f, c.low.y, 1.0f);
  const Vec4 high = m * Vec4(c.high.x, 0.01f, c.high.y, 1.0f);
  // The low and high corners would come out the same if x and z were swapped. This third corner
  // tells them apart: swapped, it would land on (-1, 1).
  const Vec4 across = m * Vec4(c.high.x, 0.01f, c.low.y, 1.0f);
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(low[k], (Vec4(-1, -1, 0, 1))[k], 1e-5f);
    EXPECT_NEAR(high[k], (Vec4(1, 1, 0, 1))[k], 1e-5f);
    EXPECT_NEAR(across[k], (Vec4(1, -1, 0, 1))[k], 1e-5f);
  }
}

}  // namespace
}  // namespace render
