#include "render/font.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <cmath>

#include "platform/log.h"

extern const unsigned char kMarketFont[];
extern const std::size_t kMarketFontSize;

namespace render {

namespace {

constexpr int kPadding = 5;  // distance-field margin around each glyph, in atlas pixels
constexpr unsigned char kOnEdge = 128;
constexpr int kAtlasSize = 512;

std::vector<char32_t> BakedCodePoints() {
  std::vector<char32_t> points;
  for (char32_t c = 32; c < 127; ++c)
    points.push_back(c);
  for (char32_t c : {U'€', U'×', U'•', U'°', U'…', U'’'})
    points.push_back(c);
  return points;
}

}  // namespace

struct FontAtlas::FontInfo {
  stbtt_fontinfo font;
};

std::span<const unsigned char> EmbeddedFont() {
  return {kMarketFont, kMarketFontSize};
}

std::optional<FontAtlas> FontAtlas::Bake(std::span<const unsigned char> ttf, float bakeSize) {
  auto info = std::make_shared<FontInfo>();
  if (ttf.size() < 12 || !stbtt_InitFont(&info->font, ttf.data(), 0)) {
    platform::Log::Error("Font: not a usable TrueType font");
    return std::nullopt;
  }
  FontAtlas atlas;
  atlas.info_ = info;
  atlas.bakeSize_ = bakeSize;
  atlas.scale_ = stbtt_ScaleForPixelHeight(&info->font, bakeSize);
  atlas.fieldRange_ = 2.0f * kPadding;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info->font, &ascent, &descent, &gap);
  atlas.ascent_ = ascent * atlas.scale_;
  atlas.descent_ = descent * atlas.scale_;
  atlas.lineGap_ = gap * atlas.scale_;

  struct Bitmap {
    char32_t codePoint;
    unsigned char* data;
    int w, h, xoff, yoff;
  };
  std::vector<Bitmap> bitmaps;
  std::vector<stbrp_rect> rects;
  const float distanceScale = static_cast<float>(kOnEdge) / kPadding;
  for (char32_t c : BakedCodePoints()) {
    int glyphIndex = stbtt_FindGlyphIndex(&info->font, static_cast<int>(c));
    if (glyphIndex == 0 && c != U' ') continue;
    Bitmap b{c, nullptr, 0, 0, 0, 0};
    b.data = stbtt_GetGlyphSDF(&info->font, atlas.scale_, glyphIndex, kPadding, kOnEdge,
                               distanceScale, &b.w, &b.h, &b.xoff, &b.yoff);
    stbrp_rect r{};
    r.id = static_cast<int>(bitmaps.size());
    r.w = b.w + 1;
    r.h = b.h + 1;
    rects.push_back(r);
    bitmaps.push_back(b);
  }

  atlas.width_ = atlas.height_ = kAtlasSize;
  stbrp_context context;
  std::vector<stbrp_node> nodes(kAtlasSize);
  stbrp_init_target(&context, kAtlasSize, kAtlasSize, nodes.data(), static_cast<int>(nodes.size()));
  bool packed = stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) != 0;
  atlas.pixels_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);

  for (const stbrp_rect& r : rects) {
    const Bitmap& b = bitmaps[r.id];
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info->font, static_cast<int>(b.codePoint), &advance, &bearing);
    Glyph g;
    g.advance = advance * atlas.scale_;
    if (b.data && r.was_packed) {
      for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x)
          atlas.pixels_[static_cast<std::size_t>(r.y + y) * kAtlasSize + r.x + x] =
              b.data[y * b.w + x];
      g.uvMin = Vec2(r.x, r.y + b.h) / static_cast<float>(kAtlasSize);
      g.uvMax = Vec2(r.x + b.w, r.y) / static_cast<float>(kAtlasSize);
      g.size = Vec2(b.w, b.h);
      // stb's y offset points down to the bitmap's top; ours is the bottom edge, y up.
      g.offset = Vec2(b.xoff, -(b.yoff + b.h));
    }
    atlas.glyphs_[b.codePoint] = g;
    if (b.data) stbtt_FreeSDF(b.data, nullptr);
  }
  if (!packed) platform::Log::Error("Font: atlas too small, some glyphs are missing");
  return atlas;
}

const Glyph& FontAtlas::Find(char32_t codePoint) const {
  auto it = glyphs_.find(codePoint);
  if (it != glyphs_.end()) return it->second;
  return glyphs_.at(U'?');
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
  return stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(left),
                                       static_cast<int>(right)) *
         scale_;
}

}  // namespace render
