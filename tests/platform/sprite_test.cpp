#include "platform/sprite.h"

#include <gtest/gtest.h>

#include <cmath>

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
  EXPECT_EQ(Log::Lines().size(), 3u);
}

TEST(TextureEdit, CountsRevisionsAndIgnoresPixelsOutside) {
  Texture t("Canvas", 4, 4, Color(0, 0, 0, 1));
  t.SetPixel(1, 2, Color(1, 0.5f, 0, 1));
  t.SetPixel(4, 0, Color(1.0f));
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

}  // namespace
}  // namespace platform
