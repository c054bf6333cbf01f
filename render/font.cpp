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
  // Bytes copied straight across: a quarter of a million pixels is too many for a colour each.
  std::vector<std::uint8_t> rgba(atlas.pixels().size() * 4, 255);
  for (std::size_t i = 0; i < atlas.pixels().size(); ++i)
    rgba[i * 4 + 3] = atlas.pixels()[i];
  auto texture = std::make_shared<platform::Texture>("Font atlas", atlas.width(), atlas.height());
  texture->SetPixels(rgba);
  return texture;
}

}  // namespace render
