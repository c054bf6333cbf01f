/*
 * Turns styled lines of text into positioned glyph quads. Collect flattens each line's runs into
 * characters that carry their own size, colour and outline flag, decoding them with DecodeUtf8,
 * and measures the line's width and largest size. LayoutText then places the block by the row of
 * the alignment and each line by its column, and walks the characters with the same advances and
 * kerning that Collect summed. The two sums must stay alike, or centred and right-aligned lines
 * drift.
 */
#include "render/text_layout.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace render {

namespace {

using platform::TextAlignment;

constexpr float kRimWidth = 0.14f;
constexpr float kRimFromLuminance = 0.6f;
// A font material named as an outline variant ("... Outline") asks for a bold dark rim.
constexpr float kOutlineMaterialWidth = 0.34f;

struct Character {
  char32_t codePoint;
  float size;  // pixels of the label's units
  Color color;
  bool outlined;  // the run's font material is an outline variant
};

bool IsOutlineMaterial(std::string_view material) {
  std::string lower(material);
  // The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
  // 0x7F give where char is signed.
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("outline") != std::string::npos;
}

struct Line {
  std::vector<Character> characters;
  float width = 0.0f;
  float size = 0.0f;  // the largest run decides the line's height
};

float Luminance(const Color& c) {
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

std::vector<Line> Collect(const FontAtlas& font, std::span<const platform::TextLine> lines,
                          const LabelLook& look) {
  std::vector<Line> out;
  for (const platform::TextLine& source : lines) {
    Line line;
    for (const platform::TextRun& run : source.runs) {
      float size = run.style.FontSize(look.fontSize);
      line.size = std::max(line.size, size);
      const bool outlined =
          IsOutlineMaterial(run.style.material.empty() ? look.material : run.style.material);
      for (char32_t c : DecodeUtf8(run.text))
        line.characters.push_back({c, size, run.style.Tint(look.color), outlined});
    }
    // A line without runs still takes up the height of the label's own font size, so blank lines
    // keep their space.
    if (line.size == 0.0f) line.size = look.fontSize;
    for (std::size_t i = 0; i < line.characters.size(); ++i) {
      const Character& c = line.characters[i];
      float scale = c.size / font.bakeSize();
      float kern = i ? font.Kerning(line.characters[i - 1].codePoint, c.codePoint) : 0.0f;
      line.width += (font.Find(c.codePoint).advance + kern) * scale;
    }
    out.push_back(std::move(line));
  }
  return out;
}

// Both helpers rely on the alignments being numbered row by row, three to a row: value 5 gives
// column 2 and row 1, which is middle right.
int Column(TextAlignment a) {
  return static_cast<int>(a) % 3;
}  // 0 left, 1 centre, 2 right
int Row(TextAlignment a) {
  return static_cast<int>(a) / 3;
}  // 0 top, 1 middle, 2 bottom

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    // An impossible lead byte, or a sequence cut off by the end of the text, costs one replacement
    // character and one byte, so the loop always moves on.
    if (length == 0 || i + length > text.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits. For C3 A9 the length is 2 and the mask 0x1F,
    // leaving 3; then (3 << 6) | 0x29 gives 0xE9.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (next & 0x3F);
    }
    out.push_back(valid ? c : U'\uFFFD');
    // After a bad continuation byte only the lead is skipped, so what follows is read afresh: C3
    // 41 gives U+FFFD and then "A".
    i += valid ? length : 1;
  }
  return out;
}

TextLayout LayoutText(const FontAtlas& font, std::span<const platform::TextLine> lines,
                      const LabelLook& look, Vec2 rectSize) {
  TextLayout layout;
  std::vector<Line> collected = Collect(font, lines, look);
  const float lineHeight = font.lineHeight() / font.bakeSize();  // per pixel of font size

  float totalHeight = 0.0f;
  for (const Line& line : collected)
    totalHeight += line.size * lineHeight;
  const int row = Row(look.alignment), column = Column(look.alignment);
  // This is the top edge of the text block, with y up. In a rect 100 high, text 40 high starts at
  // 50 for top, 20 for middle and -10 for bottom.
  float y = row == 0   ? rectSize.y * 0.5f
            : row == 2 ? -rectSize.y * 0.5f + totalHeight
                       : totalHeight * 0.5f;

  for (const Line& line : collected) {
    // The ascent is scaled by the line's largest size, so runs of different sizes share one
    // baseline.
    float baseline = y - font.ascent() * line.size / font.bakeSize();
    float x = column == 0   ? -rectSize.x * 0.5f
              : column == 2 ? rectSize.x * 0.5f - line.width
                            : -line.width * 0.5f;
    for (std::size_t i = 0; i < line.characters.size(); ++i) {
      const Character& c = line.characters[i];
      float scale = c.size / font.bakeSize();
      if (i) x += font.Kerning(line.characters[i - 1].codePoint, c.codePoint) * scale;
      const Glyph& g = font.Find(c.codePoint);
      // Blank glyphs and fully transparent characters make no quad, yet x still advances past them
      // below.
      if (g.size.x > 0.0f && c.color.a > 0.0f) {
        GlyphQuad q;
        q.min = Vec2(x, baseline) + g.offset * scale;
        q.max = q.min + g.size * scale;
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        q.color = c.color;
        // White has luminance 1 and gets the thin rim; pure red has 0.2126 and gets none unless
        // its material is an outline variant.
        if (c.outlined || Luminance(c.color) > kRimFromLuminance) {
          q.outline = c.outlined ? kOutlineMaterialWidth : kRimWidth;
          q.outlineColor = c.outlined ? Color(platform::Vec3(c.color) * 0.1f, c.color.a * 0.9f)
                                      : Color(platform::Vec3(c.color) * 0.2f, c.color.a * 0.75f);
        }
        layout.quads.push_back(q);
      }
      x += g.advance * scale;
    }
    layout.size.x = std::max(layout.size.x, line.width);
    y -= line.size * lineHeight;
  }
  layout.size.y = totalHeight;
  return layout;
}

}  // namespace render
