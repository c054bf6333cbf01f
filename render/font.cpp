#include "render/font.h"

#include <algorithm>

#include "platform/texture.h"

namespace render {

namespace {

bool PairBefore(const KerningPair& a, const KerningPair& b) {
  return a.left != b.left ? a.left < b.left : a.right < b.right;
}

}  // namespace

FontAtlas FontAtlas::FromBaked(const BakedFontData& baked) {
  FontAtlas atlas;
  atlas.bakeSize_ = baked.bakeSize;
  atlas.ascent_ = baked.ascent;
  atlas.descent_ = baked.descent;
  atlas.lineGap_ = baked.lineGap;
  atlas.fieldRange_ = baked.fieldRange;
  atlas.width_ = baked.width;
  atlas.height_ = baked.height;
  // Copied in one piece (from pointers, which the vector copies as a block).
  atlas.pixels_.assign(baked.pixels.data(), baked.pixels.data() + baked.pixels.size());
  atlas.pixels_.resize(static_cast<std::size_t>(baked.width) * baked.height);
  atlas.glyphs_.reserve(baked.glyphs.size());
  for (const BakedGlyph& g : baked.glyphs)
    atlas.glyphs_.emplace(g.codePoint, g.glyph);
  atlas.kerning_.assign(baked.kerning.begin(), baked.kerning.end());
  return atlas;
}

const Glyph& FontAtlas::Find(char32_t codePoint) const {
  auto it = glyphs_.find(codePoint);
  if (it != glyphs_.end()) return it->second;
  return glyphs_.at(U'?');
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
  const KerningPair key{left, right, 0.0f};
  auto it = std::lower_bound(kerning_.begin(), kerning_.end(), key, PairBefore);
  return it != kerning_.end() && it->left == left && it->right == right ? it->advance : 0.0f;
}

std::shared_ptr<platform::Texture> MakeFontTexture(const FontAtlas& atlas) {
  // Raw memory written once: a vector would first fill itself byte by byte, which takes
  // milliseconds at start in the size-optimised web build.
  const std::size_t count = atlas.pixels().size();
  const std::unique_ptr<std::uint8_t[]> rgba(new std::uint8_t[count * 4]);
  const std::uint8_t* distance = atlas.pixels().data();
  std::uint8_t* out = rgba.get();
  for (std::size_t i = 0; i < count; ++i, out += 4) {
    out[0] = out[1] = out[2] = 255;
    out[3] = distance[i];
  }
  auto texture = std::make_shared<platform::Texture>("Font atlas", atlas.width(), atlas.height());
  texture->SetPixels({rgba.get(), count * 4});
  return texture;
}

}  // namespace render
