#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/math.h"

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

// A single-channel distance-field atlas of one TrueType font. Distance fields keep the rounded
// letters crisp from small price tags to the big money counter with one texture, and give the
// outline that keeps labels readable over the busy scene for free.
class FontAtlas {
 public:
  // Bakes printable ASCII plus a few symbols the game's labels use. Empty on a damaged font.
  static std::optional<FontAtlas> Bake(std::span<const unsigned char> ttf, float bakeSize);

  // The glyph of a code point; unknown code points fall back to '?'.
  const Glyph& Find(char32_t codePoint) const;
  float Kerning(char32_t left, char32_t right) const;

  float bakeSize() const { return bakeSize_; }
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // negative: below the baseline
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }
  // Distance in atlas pixels over which the field goes from inside to outside.
  float fieldRange() const { return fieldRange_; }

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

 private:
  struct FontInfo;
  std::shared_ptr<FontInfo> info_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  float bakeSize_ = 0.0f;
  float scale_ = 0.0f;
  float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;
  float fieldRange_ = 0.0f;
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

// The game's rounded bold font, embedded in the build.
std::span<const unsigned char> EmbeddedFont();

}  // namespace render
