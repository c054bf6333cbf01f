/*
 * Tests the pictures behind sprites: generated shapes, the part of a texture a sprite shows, edits
 * that each count as one revision, and pictures painted row by row only when needed. A painted
 * picture waits until it is read, edited or replaced, or until PaintWaiting reaches it in spare
 * time. The waiting pictures are shared by the whole program, so tests that count rows against a
 * budget first paint whatever is left over.
 */
#include "platform/sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/log.h"
#include "platform/sprite_shapes.h"

namespace platform {
namespace {

TEST(SpriteShapes, FillInsideClearOutsideAndBlendTheEdge) {
  struct Probe {
    int x, y;
    float alpha;  // -1: strictly between 0 and 1
  };
  struct Case {
    const char* what;
    std::shared_ptr<Sprite> sprite;
    std::vector<Probe> probes;
  };
  // The ring's band lies 24 to 32 pixels from the centre: (32, 3) is in the band and (32, 10) in
  // the hole. Panel pixel (2, 3) has its middle about 9.9 from the corner's centre at (10, 10),
  // almost exactly the radius of 10, so it is blended.
  const Case cases[] = {
      {"circle", MakeCircleSprite("Dot", 32), {{16, 16, 1}, {0, 0, 0}, {31, 31, 0}, {16, 0, -1}}},
      {"ring", MakeRingSprite("Ring", 64, 8), {{32, 32, 0}, {32, 3, 1}, {0, 0, 0}, {32, 10, 0}}},
      {"panel",
       MakeRoundedRectSprite("Panel", 60, 40, 10),
       {{30, 20, 1}, {0, 0, 0}, {30, 0, 1}, {2, 3, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Texture& t = *c.sprite->texture();
    for (const Probe& p : c.probes) {
      SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
      const float a = t.GetPixel(p.x, p.y).a;
      if (p.alpha < 0) {
        EXPECT_GT(a, 0.0f);
        EXPECT_LT(a, 1.0f);
      } else {
        EXPECT_FLOAT_EQ(a, p.alpha);
      }
    }
  }
  EXPECT_EQ(cases[2].sprite->border, Vec4(10.0f)) << "corners stay out of the stretch";
}

TEST(SpriteGeometry, RectIsClippedAndMeasuredInWorldUnits) {
  auto texture = std::make_shared<Texture>("Atlas", 256, 128);
  // The rect reaches past the 256 x 128 texture, so 100 x 100 is cut to 256 - 192 = 64 by 128 - 64
  // = 64. At 64 pixels per unit that is one world unit each way.
  const Sprite icon("Icon", texture, TextureRect{192, 64, 100, 100}, Vec2(0.5f), 64.0f);
  EXPECT_EQ(icon.rect().width, 64);
  EXPECT_EQ(icon.rect().height, 64);
  EXPECT_EQ(icon.size(), Vec2(1.0f));
  EXPECT_EQ(icon.uvRect(), Vec4(0.75f, 0.5f, 1.0f, 1.0f));

  Log::Clear();
  const Sprite bad("Bad", texture, TextureRect{0, 0, 10, 10}, Vec2(0.5f), 0.0f);
  EXPECT_FLOAT_EQ(bad.pixelsPerUnit(), Sprite::kDefaultPixelsPerUnit);
  const Texture empty("Empty", 0, -3);
  EXPECT_EQ(empty.width(), 1);
  EXPECT_EQ(empty.pixels().size(), 4u);
  // Three bad values were given, a zero scale, a zero width and a negative height, and three lines
  // are expected.
  EXPECT_EQ(Log::Lines().size(), 3u);
}

TEST(TextureEdit, CountsRevisionsAndIgnoresPixelsOutside) {
  Texture t("Canvas", 4, 4, Color(0, 0, 0, 1));
  t.SetPixel(1, 2, Color(1, 0.5f, 0, 1));
  t.SetPixel(4, 0, Color(1.0f));
  // Just the write at (1, 2) counts, as x = 4 is one past the last column.
  EXPECT_EQ(t.revision(), 1u);
  EXPECT_NEAR(t.GetPixel(1, 2).g, 0.5f, 1.0f / 255.0f);
  EXPECT_EQ(t.pixels()[(2 * 4 + 1) * 4], 255) << "rows bottom to top, RGBA";
  EXPECT_EQ(t.GetPixel(9, 9), t.GetPixel(3, 3)) << "reads clamp to the edge";
}

TEST(TextureEdit, PaintAllWritesEveryPixelWhereItsCoordinatesSayAsOneChange) {
  Texture t("Canvas", 4, 3);
  t.PaintAll([](int x, int y) { return Color(x / 3.0f, y / 2.0f, NAN, 2.0f); });
  EXPECT_EQ(t.revision(), 1u);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      const Color c = t.GetPixel(x, y);
      // Rounding to a byte is off by half a step at most, as with 0.5 * 255 = 127.5; the extra
      // 0.01 leaves room for float error.
      EXPECT_NEAR(c.r, x / 3.0f, 0.51f / 255.0f);
      EXPECT_NEAR(c.g, y / 2.0f, 0.51f / 255.0f);
      EXPECT_EQ(c.b, 0.0f) << "NaN is stored as 0";
      EXPECT_EQ(c.a, 1.0f) << "clamped";
    }
  t.PaintShape(Color(0.2f, 0.4f, 0.6f, 0.5f), [](int x, int) { return x == 0 ? 1.0f : 0.0f; });
  EXPECT_EQ(t.revision(), 2u);
  EXPECT_NEAR(t.GetPixel(0, 1).a, 0.5f, 0.51f / 255.0f);
  EXPECT_EQ(t.GetPixel(1, 1).a, 0.0f);
  EXPECT_NEAR(t.GetPixel(1, 1).b, 0.6f, 0.51f / 255.0f) << "the colour stays under a clear pixel";
}

TEST(TextureEdit, FillsThenSetPixelsReplacesThePictureInOneRevision) {
  Texture t("Canvas", 2, 3, Color(1, 0, 0, 1));
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(t.GetPixel(i % 2, i / 2), Color(1, 0, 0, 1)) << i;
  ASSERT_EQ(t.pixels().size(), 24u);

  std::vector<std::uint8_t> rgba(24);
  for (std::size_t i = 0; i < rgba.size(); ++i)
    rgba[i] = static_cast<std::uint8_t>(i + 1);
  t.SetPixels(rgba);
  EXPECT_EQ(t.pixels(), rgba);
  EXPECT_EQ(t.revision(), 1u);

  Log::Clear();
  t.SetPixels(std::vector<std::uint8_t>(20, 0));  // one pixel short
  EXPECT_EQ(t.pixels(), rgba);
  EXPECT_EQ(t.revision(), 1u);
  EXPECT_EQ(Log::Lines().size(), 1u);
}

// A picture whose row y is all grey level 10·(y + 1), counting the rows it paints.
struct CountedPicture {
  int rows = 0;
  // The painter keeps a pointer to this object, which must therefore outlive any painting. The
  // tests declare it before the texture, so the texture is destroyed first.
  Texture::RowPaint Painter() {
    return [this](int y, std::span<std::uint8_t> row) {
      ++rows;
      PaintRow(row, y, [y](int, int) { return Color(Vec3(10.0f * (y + 1) / 255.0f), 1.0f); });
    };
  }
};

// Pictures left waiting by whatever ran before are painted first, so a test's own pictures are
// the only ones waiting.
void PaintEverythingWaiting() {
  // The callback is asked before each row whether to go on, so a constant true paints until
  // nothing waits.
  Texture::PaintWaiting([] { return true; });
}

TEST(PaintedTexture, IsMadeOnceWhenFirstReadAsTheSamePictureAnEagerPaintMakes) {
  CountedPicture counted;
  const auto lazy = Texture::Painted("Lazy", 3, 4, counted.Painter());
  EXPECT_FALSE(lazy->painted());
  EXPECT_EQ(counted.rows, 0) << "nothing is painted before it is read";

  Texture eager("Eager", 3, 4);
  eager.PaintAll([](int, int y) { return Color(Vec3(10.0f * (y + 1) / 255.0f), 1.0f); });
  EXPECT_EQ(lazy->pixels(), eager.pixels());
  EXPECT_TRUE(lazy->painted());
  EXPECT_EQ(lazy->revision(), 0u) << "being made is not a change to upload again";
  (void)lazy->pixels();
  EXPECT_EQ(counted.rows, 4) << "each row once";
}

TEST(PaintedTexture, AnyReadOrEditSeesTheWholePictureAndAReplacementSkipsThePainting) {
  struct Case {
    const char* what;
    std::function<void(Texture&)> touch;
    int rowsPainted;
    std::uint8_t bottomLeftRed, topRightRed;
  };
  const std::vector<std::uint8_t> red(3 * 4 * 4, 255);
  // Reading or changing one pixel needs the rest of the picture, so all 4 rows are painted first:
  // row 0 is grey 10 and row 3 grey 40. The last three cases overwrite every pixel, so the painter
  // is not called.
  const Case cases[] = {
      {"GetPixel", [](Texture& t) { (void)t.GetPixel(0, 0); }, 4, 10, 40},
      {"SetPixel", [](Texture& t) { t.SetPixel(0, 0, Color(0, 0, 0, 1)); }, 4, 0, 40},
      {"SetPixels", [&](Texture& t) { t.SetPixels(red); }, 0, 255, 255},
      {"PaintAll", [](Texture& t) { t.PaintAll([](int, int) { return Color(1.0f); }); }, 0, 255,
       255},
      {"PaintShape", [](Texture& t) { t.PaintShape(Color(1.0f), [](int, int) { return 1.0f; }); },
       0, 255, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CountedPicture counted;
    const auto texture = Texture::Painted("Lazy", 3, 4, counted.Painter());
    c.touch(*texture);
    // Checked before pixels() is read, since that read would paint the picture itself and hide a
    // touch that had not.
    EXPECT_TRUE(texture->painted());
    EXPECT_EQ(counted.rows, c.rowsPainted);
    EXPECT_EQ(texture->pixels()[0], c.bottomLeftRed);
    EXPECT_EQ(texture->pixels()[texture->pixels().size() - 4], c.topRightRed);
  }
}

// Rows painted in spare time are kept in place: the picture read or replaced afterwards is the
// whole one, of the right size.
TEST(PaintedTexture, APartlyPaintedPictureIsFinishedOrReplacedWhole) {
  PaintEverythingWaiting();
  Texture eager("Eager", 3, 4);
  eager.PaintAll([](int, int y) { return Color(Vec3(10.0f * (y + 1) / 255.0f), 1.0f); });
  const std::vector<std::uint8_t> red(3 * 4 * 4, 255);
  for (const bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced" : "finished");
    CountedPicture counted;
    const auto texture = Texture::Painted("Partly", 3, 4, counted.Painter());
    // Allows exactly two rows: the callback gives true, true, then false, which leaves rows 2 and
    // 3 unpainted.
    int budget = 2;
    EXPECT_TRUE(Texture::PaintWaiting([&budget] { return budget-- > 0; }));
    ASSERT_EQ(counted.rows, 2);
    // Replacing makes the two missing rows needless, so the count stays at 2; without it, the read
    // below paints just those two.
    if (replaced) texture->SetPixels(red);
    EXPECT_EQ(texture->pixels(), replaced ? red : eager.pixels());
    EXPECT_EQ(counted.rows, replaced ? 2 : 4);
    PaintEverythingWaiting();
  }
}

TEST(PaintedTexture, SpareTimePaintsWaitingRowsOldestFirstAndPassesOverMadeOrGonePictures) {
  PaintEverythingWaiting();
  CountedPicture first, gone, read, last;
  const auto a = Texture::Painted("First", 2, 2, first.Painter());
  auto b = Texture::Painted("Gone", 2, 3, gone.Painter());
  const auto c = Texture::Painted("Read", 2, 3, read.Painter());
  const auto d = Texture::Painted("Last", 2, 4, last.Painter());
  b.reset();
  (void)c->pixels();

  // Two rows finish "First" and the third goes to "Last": the dropped picture and the one already
  // read use up none of the budget.
  int budget = 3;
  const auto threeRows = [&budget] { return budget-- > 0; };
  EXPECT_TRUE(Texture::PaintWaiting(threeRows));
  EXPECT_TRUE(a->painted());
  EXPECT_EQ(last.rows, 1) << "the rest of the slice goes to the next picture still waiting";
  EXPECT_FALSE(d->painted());
  EXPECT_EQ(read.rows, 3) << "painted when read, not again";
  EXPECT_EQ(gone.rows, 0);

  // The result tells whether any picture is still waiting, so it turns false once the last one is
  // done.
  EXPECT_FALSE(Texture::PaintWaiting([] { return true; }));
  EXPECT_TRUE(d->painted());
  EXPECT_EQ(last.rows, 4);
  EXPECT_EQ(d->GetPixel(0, 3).r * 255.0f, 40.0f);
  EXPECT_FALSE(Texture::PaintWaiting([] { return false; })) << "nothing left to wait";
}

TEST(PaintedTexture, PaintedSpritesWaitUntilDrawnOrRead) {
  int calls = 0;
  const auto sprite = PaintSprite("Lazy", 8, 8, [&calls](Vec2 p) {
    ++calls;
    return Color(p.x / 8.0f, 0, 0, 1);
  });
  EXPECT_EQ(calls, 0);
  // The callback gets the pixel's middle, 7.5 for x = 7, so red is 0.9375 * 255, about 239.
  // Reading this one pixel paints the whole picture, 8 * 8 = 64 calls.
  EXPECT_EQ(sprite->texture()->GetPixel(7, 0),
            Color(Vec3(ChannelByte(7.5f / 8.0f), 0, 0) / 255.0f, 1.0f));
  EXPECT_EQ(calls, 64);
}

}  // namespace
}  // namespace platform
