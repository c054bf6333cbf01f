#include "render/font.h"

#include <algorithm>
#include <vector>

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
  // Bytes copied straight across into the texture's own rows: a quarter of a million pixels is
  // too many for a colour each, or for a copy in between.
  const std::uint8_t* alpha = atlas.pixels().data();
  const auto width = static_cast<std::size_t>(atlas.width());
  auto texture = platform::Texture::Painted("Font atlas", atlas.width(), atlas.height(),
                                            [alpha, width](int y, std::span<std::uint8_t> row) {
                                              const std::uint8_t* from =
                                                  alpha + static_cast<std::size_t>(y) * width;
                                              for (std::size_t x = 0; x < width; ++x) {
                                                row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
                                                row[x * 4 + 3] = from[x];
                                              }
                                            });
  (void)texture->pixels();  // made now, while the atlas it reads is certainly there
  return texture;
}

}  // namespace render
