/*
 * Follows label text on its way to glyph quads: bytes become code points, ParseRichText splits the
 * text into lines and runs, and LayoutText places a quad for each visible glyph using the font
 * atlas. Layout() runs this path at a fixed size in a fixed rect, and most of the expected numbers
 * follow from those two. The last test looks at the atlas itself, which the others depend on.
 */
#include "render/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "platform/ui/rich_text.h"

namespace render {
namespace {

using platform::ParseRichText;
using platform::TextAlignment;

// Baked at 32 while the labels are laid out at 40, so atlas measures grow by 40 / 32 = 1.25 on
// their way into a layout.
const FontAtlas& Font() {
  static const FontAtlas font = *FontAtlas::Bake(EmbeddedFont(), 32.0f);
  return font;
}

// The rect is centred on the origin with y upwards, so it spans -200 to 200 across and -100 to 100
// up.
TextLayout Layout(const std::string& text, TextAlignment alignment = TextAlignment::Center,
                  Color color = Color(1.0f), std::string_view labelMaterial = {}) {
  const auto lines = ParseRichText(text);
  return LayoutText(Font(), lines, LabelLook{40.0f, color, alignment, labelMaterial},
                    Vec2(400.0f, 200.0f));
}

// Measures the quads, which include the field's margin, and not the ink. A layout without quads
// gives 1e9, so callers need some visible text.
float Left(const TextLayout& l) {
  float x = 1e9f;
  for (const GlyphQuad& q : l.quads)
    x = std::min(x, q.min.x);
  return x;
}
float Right(const TextLayout& l) {
  float x = -1e9f;
  for (const GlyphQuad& q : l.quads)
    x = std::max(x, q.max.x);
  return x;
}

TEST(Utf8Test, DecodesAndReplacesBrokenSequences) {
  struct Case {
    std::string text;
    std::u32string expected;
  };
  // Each byte that cannot be decoded turns into one U+FFFD and decoding goes on with the next
  // byte, so two stranded bytes give two marks and the bracket after a broken lead byte survives.
  const Case cases[] = {
      {"Ab", U"Ab"},
      {"\xC3\xA9", U"é"},
      {"\xE2\x82\xAC 5", U"€ 5"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xE2\x82", U"\uFFFD\uFFFD"},  // cut short at the end
      {"\x80x", U"\uFFFDx"},          // a stray continuation byte
      {"\xC3(", U"\uFFFD("},          // a lead byte without its continuation
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecodeUtf8(c.text), c.expected) << c.text;
}

TEST(TextLayoutTest, AlignsInsideTheRect) {
  const TextLayout left = Layout("Buy", TextAlignment::Left);
  const TextLayout centre = Layout("Buy", TextAlignment::Center);
  const TextLayout right = Layout("Buy", TextAlignment::Right);
  ASSERT_EQ(centre.quads.size(), 3u);
  EXPECT_NEAR(Left(left), -200.0f, 4.0f);  // the glyph's bearing and field margin
  EXPECT_NEAR(Right(right), 200.0f, 8.0f);
  // Centred text reaches equally far to both sides, so its edges add up to about zero.
  EXPECT_NEAR(Left(centre) + Right(centre), 0.0f, 6.0f);
  EXPECT_GT(left.size.x, 40.0f);
  // The size is that of the text alone, whatever its alignment.
  EXPECT_FLOAT_EQ(left.size.x, right.size.x);
}

TEST(TextLayoutTest, TopAndBottomAlignmentKeepTheTextInside) {
  const TextLayout top = Layout("Top", TextAlignment::Top);
  const TextLayout bottom = Layout("Top", TextAlignment::Bottom);
  float highest = -1e9f, lowest = 1e9f;
  for (const GlyphQuad& q : top.quads)
    highest = std::max(highest, q.max.y);
  for (const GlyphQuad& q : bottom.quads)
    lowest = std::min(lowest, q.min.y);
  // The field's padding reaches past the ink, and descenders a little past the font's descent.
  const float margin = 5.0f * 40.0f / 32.0f + 1.0f;
  // The margin is 5 * 1.25 + 1 = 7.25, so the quads may reach 107.25 from the middle.
  EXPECT_LE(highest, 100.0f + margin);
  EXPECT_GE(lowest, -100.0f - margin);
  // Guards against text that merely stays in the middle, which would also pass the two checks
  // above.
  EXPECT_GT(highest, 60.0f);
  EXPECT_LT(lowest, -60.0f);
}

TEST(TextLayoutTest, LineBreaksStackLinesDownwards) {
  const TextLayout one = Layout("A");
  const TextLayout two = Layout("A\nA");
  ASSERT_EQ(two.quads.size(), 2u);
  // Both lines hold the same letter, so its own offsets cancel out and only the line height,
  // scaled by 1.25, is left.
  EXPECT_NEAR(two.quads[0].min.y - two.quads[1].min.y, Font().lineHeight() * 40.0f / 32.0f, 0.01f);
  EXPECT_NEAR(two.size.y, 2.0f * one.size.y, 0.01f);
}

TEST(TextLayoutTest, RichTextTagsChangeSizeAndAlpha) {
  const TextLayout full = Layout("H");
  const TextLayout small = Layout("<size=50%>H</size>");
  const float fullHeight = full.quads[0].max.y - full.quads[0].min.y;
  EXPECT_NEAR(small.quads[0].max.y - small.quads[0].min.y, fullHeight * 0.5f, 0.01f);

  const TextLayout faded = Layout("<alpha=#80>H");
  // The tag's alpha is hexadecimal: 80 is 128 of 255, about 0.5.
  EXPECT_NEAR(faded.quads[0].color.a, 128.0f / 255.0f, 0.01f);
  EXPECT_TRUE(Layout("<alpha=#00>H").quads.empty());  // nothing to draw, nothing drawn
}

TEST(TextLayoutTest, SpacesAdvanceWithoutQuadsAndUnknownLettersShowAsQuestionMarks) {
  const TextLayout spaced = Layout("a b", TextAlignment::Left);
  const TextLayout together = Layout("ab", TextAlignment::Left);
  ASSERT_EQ(spaced.quads.size(), 2u);
  // Compares the 'b' of both layouts, which the space alone moves to the right.
  EXPECT_GT(spaced.quads[1].min.x - together.quads[1].min.x, 5.0f);
  const TextLayout unknown = Layout("\xE6\xBC\xA2");  // a letter the font does not have
  const TextLayout question = Layout("?");
  ASSERT_EQ(unknown.quads.size(), 1u);
  // The same place in the atlas means the same glyph was used.
  EXPECT_EQ(unknown.quads[0].uvMin, question.quads[0].uvMin);
}

TEST(TextLayoutTest, LightTextGetsADarkRimAndDarkTextNone) {
  // Copied by value, because the layout it comes from is gone at the end of the statement.
  const GlyphQuad light = Layout("M", TextAlignment::Center, Color(1.0f)).quads[0];
  const GlyphQuad dark = Layout("M", TextAlignment::Center, Color(0.1f, 0.1f, 0.2f, 1.0f)).quads[0];
  EXPECT_GT(light.outline, 0.0f);
  EXPECT_LT(light.outlineColor.r, 0.5f);
  EXPECT_EQ(dark.outline, 0.0f);

  // An outline font material gives any colour a rim, wider than the automatic one.
  const GlyphQuad outlined = Layout("<material=\"Rounded Bold Outline\">M</material>",
                                    TextAlignment::Center, Color(0.1f, 0.1f, 0.2f, 1.0f))
                                 .quads[0];
  EXPECT_GT(outlined.outline, light.outline);

  // The label's material outlines the runs that name none; a run naming its own keeps that.
  const TextLayout labelOutlined = Layout("M<material=\"Rounded Bold\">M", TextAlignment::Center,
                                          Color(1.0f), "Rounded Outline");
  ASSERT_EQ(labelOutlined.quads.size(), 2u);
  // The same width as for the dark letter above, so a material's rim does not depend on the text's
  // colour.
  EXPECT_EQ(labelOutlined.quads[0].outline, outlined.outline);
  // "Rounded Bold" names no outline, so this white run falls back to the automatic rim.
  EXPECT_EQ(labelOutlined.quads[1].outline, light.outline);
  // Darker than the automatic rim, so white reads on pale ground.
  EXPECT_LT(labelOutlined.quads[0].outlineColor.r, light.outlineColor.r);
  EXPECT_GT(labelOutlined.quads[0].outlineColor.a, light.outlineColor.a);
}

TEST(FontAtlasTest, BakesTheEmbeddedFontAndRefusesDamagedData) {
  const FontAtlas& font = Font();
  // Printable ASCII without the space, which has no ink and is checked by its advance instead.
  for (char c = 33; c < 127; ++c)
    EXPECT_GT(font.Find(c).size.x, 0.0f) << c;
  EXPECT_GT(font.Find(U' ').advance, 0.0f);
  EXPECT_GT(font.lineHeight(), font.bakeSize() * 0.9f);

  // Inside the bar of an 'I' the field is above the edge value, in the margin it is below.
  const Glyph& l = font.Find(U'I');
  // Atlas coordinates run from 0 to 1, so they are multiplied by the atlas size to find a texel.
  // This one is the middle of the glyph.
  const int cx = static_cast<int>((l.uvMin.x + l.uvMax.x) * 0.5f * font.width());
  const int cy = static_cast<int>((l.uvMin.y + l.uvMax.y) * 0.5f * font.height());
  // One row before the glyph's own first row.
  const int corner = static_cast<int>(l.uvMin.y * font.height()) - 1;
  EXPECT_GT(font.pixels()[cy * font.width() + cx], 128);
  EXPECT_LT(font.pixels()[corner * font.width() + static_cast<int>(l.uvMin.x * font.width())], 128);

  // The bytes not listed are zero.
  const unsigned char junk[64] = {1, 2, 3};
  EXPECT_FALSE(FontAtlas::Bake(junk, 32.0f));
}

}  // namespace
}  // namespace render
