#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/math.h"

namespace platform {
class Texture;
}

namespace render {

using platform::Vec2;

// One baked glyph. Metrics are in pixels at the atlas's bake size, y up from the baseline.
struct Glyph {
  Vec2 uvMin{0.0f};
  Vec2 uvMax{0.0f};
  Vec2 offset{0.0f};  // bottom-left corner of the quad relative to the pen on the baseline
  Vec2 size{0.0f};    // quad size, distance-field padding included
  float advance = 0.0f;
};

struct BakedGlyph {
  char32_t codePoint;
  Glyph glyph;
};

// The pen moves by `advance` extra pixels (at the bake size) between these two letters.
struct KerningPair {
  char32_t left;
  char32_t right;
  float advance;
};

// An atlas as constant tables, written at build time by tools/font_baker.cpp, so the game starts
// without reading the TrueType font.
struct BakedFontData {
  float bakeSize;
  float ascent, descent, lineGap;
  float fieldRange;
  int width, height;
  std::span<const std::uint8_t> pixels;  // width × height, rows bottom to top
  std::span<const BakedGlyph> glyphs;
  std::span<const KerningPair> kerning;  // ordered by (left, right), only pairs that kern
};

// A single-channel distance-field atlas of one TrueType font. Distance fields keep the rounded
// letters crisp from small price tags to the big money counter with one texture, and give the
// outline that keeps labels readable over the busy scene for free.
class FontAtlas {
 public:
  // Bakes printable ASCII plus a few symbols the game's labels use. Empty on a damaged font.
  // Build time only: it lives in market_font_bake (the font baker and the tests), which brings
  // the TrueType font and stb_truetype.
  static std::optional<FontAtlas> Bake(std::span<const unsigned char> ttf, float bakeSize);
  // The atlas the font baker wrote; no font parsing, no distance fields.
  static FontAtlas FromBaked(const BakedFontData& baked);

  // The glyph of a code point; unknown code points fall back to '?'.
  const Glyph& Find(char32_t codePoint) const;
  // Zero for pairs the font does not kern and for letters outside the atlas.
  float Kerning(char32_t left, char32_t right) const;

  float bakeSize() const { return bakeSize_; }
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // negative: below the baseline
  float lineGap() const { return lineGap_; }
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }
  // Distance in atlas pixels over which the field goes from inside to outside.
  float fieldRange() const { return fieldRange_; }

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  const std::unordered_map<char32_t, Glyph>& glyphs() const { return glyphs_; }
  const std::vector<KerningPair>& kerning() const { return kerning_; }

 private:
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::vector<KerningPair> kerning_;  // ordered by (left, right)
  float bakeSize_ = 0.0f;
  float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;
  float fieldRange_ = 0.0f;
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

// The atlas as a texture for text quads: white letters, the distance in alpha, which the quad
// shader tints and cuts at the edge.
std::shared_ptr<platform::Texture> MakeFontTexture(const FontAtlas& atlas);

// The game's font as the font baker wrote it.
const BakedFontData& BakedFont();

// The game's rounded bold TrueType font, embedded in market_font_bake for the baker and tests.
std::span<const unsigned char> EmbeddedFont();

}  // namespace render
