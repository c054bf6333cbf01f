#include "render/text_layout.h"

#include <algorithm>

namespace render {

namespace {

struct Character {
  char32_t codePoint;
  const TextRun* run;
};

struct Line {
  std::vector<Character> characters;
  float width = 0.0f;
  float maxScale = 0.0f;
};

float Advance(const FontAtlas& font, const Character& c, const Character* previous, float px) {
  float scale = px * c.run->sizeScale / font.bakeSize();
  float kern = previous ? font.Kerning(previous->codePoint, c.codePoint) : 0.0f;
  return (font.Find(c.codePoint).advance + kern) * scale;
}

float MeasureLine(const FontAtlas& font, const std::vector<Character>& line, float px) {
  float width = 0.0f;
  for (std::size_t i = 0; i < line.size(); ++i)
    width += Advance(font, line[i], i ? &line[i - 1] : nullptr, px);
  return width;
}

// Splits at line breaks, then, when wrapping, at the last space that keeps the line inside.
std::vector<Line> BreakLines(const FontAtlas& font, std::span<const TextRun> runs,
                             const TextStyle& style, float maxWidth) {
  std::vector<Line> lines(1);
  for (const TextRun& run : runs) {
    for (char32_t c : DecodeUtf8(run.text)) {
      if (c == U'\r') continue;
      if (c == U'\n') {
        lines.emplace_back();
        lines.back().maxScale = run.sizeScale;  // an empty line still takes its run's height
        continue;
      }
      lines.back().characters.push_back({c, &run});
      if (!style.wrap || c == U' ') continue;
      auto& chars = lines.back().characters;
      if (MeasureLine(font, chars, style.fontSize) <= maxWidth) continue;
      auto space = std::find_if(chars.rbegin(), chars.rend(),
                                [](const Character& ch) { return ch.codePoint == U' '; });
      if (space == chars.rend()) continue;  // one long word: let it overflow
      auto cut = space.base();              // first character after the space
      std::vector<Character> rest(cut, chars.end());
      chars.erase(cut - 1, chars.end());
      lines.push_back({std::move(rest), 0.0f, 0.0f});
    }
  }
  for (Line& line : lines) {
    while (!line.characters.empty() && line.characters.back().codePoint == U' ')
      line.characters.pop_back();
    line.width = MeasureLine(font, line.characters, style.fontSize);
    for (const Character& c : line.characters)
      line.maxScale = std::max(line.maxScale, c.run->sizeScale);
    if (line.maxScale == 0.0f) line.maxScale = runs.empty() ? 1.0f : runs.front().sizeScale;
  }
  return lines;
}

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
    if (length == 0 || i + length > text.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (next & 0x3F);
    }
    out.push_back(valid ? c : U'\uFFFD');
    i += valid ? length : 1;
  }
  return out;
}

TextLayout LayoutText(const FontAtlas& font, std::span<const TextRun> runs, const TextStyle& style,
                      Vec2 rectSize) {
  TextLayout layout;
  std::vector<Line> lines = BreakLines(font, runs, style, rectSize.x);
  const float px = style.fontSize;
  const float unit = px / font.bakeSize();

  float totalHeight = 0.0f;
  for (const Line& line : lines)
    totalHeight += font.lineHeight() * unit * line.maxScale;
  totalHeight *= style.lineSpacing;

  float top = style.vertical == VerticalAlign::Top      ? rectSize.y * 0.5f
              : style.vertical == VerticalAlign::Bottom ? -rectSize.y * 0.5f + totalHeight
                                                        : totalHeight * 0.5f;
  float y = top;
  for (const Line& line : lines) {
    float lineScale = unit * line.maxScale;
    float baseline = y - font.ascent() * lineScale;
    float x = style.horizontal == HorizontalAlign::Left    ? -rectSize.x * 0.5f
              : style.horizontal == HorizontalAlign::Right ? rectSize.x * 0.5f - line.width
                                                           : -line.width * 0.5f;
    for (std::size_t i = 0; i < line.characters.size(); ++i) {
      const Character& c = line.characters[i];
      const Character* previous = i ? &line.characters[i - 1] : nullptr;
      float scale = unit * c.run->sizeScale;
      if (previous) x += font.Kerning(previous->codePoint, c.codePoint) * scale;
      const Glyph& g = font.Find(c.codePoint);
      if (g.size.x > 0.0f && c.run->color.a > 0.0f) {
        GlyphQuad q;
        q.min = Vec2(x, baseline) + g.offset * scale;
        q.max = q.min + g.size * scale;
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        q.color = c.run->color;
        q.outline = c.run->outline;
        q.outlineColor = c.run->outlineColor;
        q.screenScale = scale;
        layout.quads.push_back(q);
      }
      x += g.advance * scale;
    }
    layout.size.x = std::max(layout.size.x, line.width);
    y -= font.lineHeight() * lineScale * style.lineSpacing;
  }
  layout.size.y = totalHeight;
  layout.lineCount = static_cast<int>(lines.size());
  return layout;
}

}  // namespace render
