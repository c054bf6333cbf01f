#include <gtest/gtest.h>

#include <cstddef>
#include <optional>

#include "platform/texture.h"
#include "render/font.h"

namespace render {
namespace {

// The tables compiled into the game must be exactly what baking the font gives: a lost bit of a
// metric, a row cut off the atlas, a missing glyph or a kerning table Kerning() cannot search
// would move or blur letters only in the shipped game, where nothing else compares them.
TEST(BakedFontTest, HoldsExactlyWhatBakingTheFontGives) {
  const FontAtlas loaded = FontAtlas::FromBaked(BakedFont());
  const std::optional<FontAtlas> baked = FontAtlas::Bake(EmbeddedFont(), BakedFont().bakeSize);
  ASSERT_TRUE(baked);

  struct Metric {
    const char* name;
    float (FontAtlas::*value)() const;
  };
  for (const Metric& m :
       {Metric{"bake size", &FontAtlas::bakeSize}, Metric{"ascent", &FontAtlas::ascent},
        Metric{"descent", &FontAtlas::descent}, Metric{"line gap", &FontAtlas::lineGap},
        Metric{"field range", &FontAtlas::fieldRange}})
    EXPECT_EQ((loaded.*m.value)(), (baked.value().*m.value)()) << m.name;

  ASSERT_EQ(loaded.width(), baked->width());
  ASSERT_EQ(loaded.height(), baked->height());
  ASSERT_EQ(loaded.pixels().size(), baked->pixels().size());
  std::size_t differing = 0, firstDifference = 0;
  for (std::size_t i = loaded.pixels().size(); i-- > 0;)
    if (loaded.pixels()[i] != baked->pixels()[i]) {
      ++differing;
      firstDifference = i;
    }
  EXPECT_EQ(differing, 0u) << "first at row " << firstDifference / loaded.width() << ", column "
                           << firstDifference % loaded.width();

  ASSERT_EQ(loaded.glyphs().size(), baked->glyphs().size());
  for (const auto& [codePoint, expected] : baked->glyphs()) {
    ASSERT_TRUE(loaded.glyphs().count(codePoint)) << static_cast<std::uint32_t>(codePoint);
    const Glyph& g = loaded.glyphs().at(codePoint);
    EXPECT_TRUE(g.uvMin == expected.uvMin && g.uvMax == expected.uvMax &&
                g.offset == expected.offset && g.size == expected.size &&
                g.advance == expected.advance)
        << "glyph " << static_cast<std::uint32_t>(codePoint);
  }

  ASSERT_EQ(loaded.kerning().size(), baked->kerning().size());
  for (std::size_t i = 0; i < baked->kerning().size(); ++i) {
    const KerningPair& k = baked->kerning()[i];
    EXPECT_TRUE(loaded.kerning()[i].left == k.left && loaded.kerning()[i].right == k.right &&
                loaded.kerning()[i].advance == k.advance)
        << "pair " << i;
    EXPECT_EQ(loaded.Kerning(k.left, k.right), k.advance)
        << static_cast<std::uint32_t>(k.left) << " " << static_cast<std::uint32_t>(k.right);
  }
}

TEST(BakedFontTest, KernsTheFontsPairsAndNothingElse) {
  const FontAtlas font = FontAtlas::FromBaked(BakedFont());
  struct Case {
    char32_t left, right;
    bool kerned;
  };
  const Case cases[] = {
      {U'A', U'V', true},  {U'V', U'A', true},   {U'T', U'o', true},
      {U'o', U'o', false}, {U'A', U'漢', false},  // a letter outside the atlas
  };
  for (const Case& c : cases) {
    const float k = font.Kerning(c.left, c.right);
    if (c.kerned)
      EXPECT_LT(k, 0.0f) << static_cast<std::uint32_t>(c.left)
                         << static_cast<std::uint32_t>(c.right);
    else
      EXPECT_EQ(k, 0.0f) << static_cast<std::uint32_t>(c.left)
                         << static_cast<std::uint32_t>(c.right);
  }
}

// Text quads sample the atlas by the glyphs' texture coordinates and tint white: the texture must
// keep the atlas's rows in place and carry the distance in alpha alone.
TEST(BakedFontTest, TextureIsWhiteWithTheDistanceInAlpha) {
  const FontAtlas font = FontAtlas::FromBaked(BakedFont());
  const auto texture = MakeFontTexture(font);
  ASSERT_EQ(texture->width(), font.width());
  ASSERT_EQ(texture->height(), font.height());
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < font.pixels().size(); ++i) {
    const std::uint8_t* p = &texture->pixels()[i * 4];
    wrong += p[0] != 255 || p[1] != 255 || p[2] != 255 || p[3] != font.pixels()[i];
  }
  EXPECT_EQ(wrong, 0u);
}

}  // namespace
}  // namespace render
