#include "render/font.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/log.h"

// The TrueType font rasterised into distance fields. This runs at build time (the font baker
// writes the result as a C++ source) and in tests, never in the game, so stb_truetype and the
// font stay out of the game's executables.

extern const unsigned char kMarketFont[];
extern const std::size_t kMarketFontSize;

namespace render {

namespace {

constexpr int kPadding = 5;  // distance-field margin around each glyph, in atlas pixels
constexpr unsigned char kOnEdge = 128;
// The field keeps 64 levels, a sixth of an atlas pixel apart: a label's edge moves by a third of
// a screen pixel at most even on the largest labels, and the atlas packs into 15% fewer bytes.
constexpr float kFieldStep = 4.0f;
constexpr int kAtlasSize = 512;
constexpr int kSupersample = 2;  // the coverage bitmap behind each field is drawn this much larger
constexpr float kFar = 1e20f;

std::vector<char32_t> BakedCodePoints() {
  std::vector<char32_t> points;
  for (char32_t c = 32; c < 127; ++c)
    points.push_back(c);
  for (char32_t c : {U'€', U'×', U'•', U'°', U'…', U'’'})
    points.push_back(c);
  return points;
}

// Squared distance to the nearest marked cell along one row or column (Felzenszwalb and
// Huttenlocher's lower envelope of parabolas), in place.
void DistanceTransform1d(std::vector<float>& f, int n, std::vector<float>& d, std::vector<int>& v,
                         std::vector<float>& z) {
  int k = 0;
  v[0] = 0;
  z[0] = -kFar;
  z[1] = kFar;
  for (int q = 1; q < n; ++q) {
    float s = ((f[q] + q * q) - (f[v[k]] + v[k] * v[k])) / (2.0f * (q - v[k]));
    while (s <= z[k]) {
      --k;
      s = ((f[q] + q * q) - (f[v[k]] + v[k] * v[k])) / (2.0f * (q - v[k]));
    }
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = kFar;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q)
      ++k;
    d[q] = (q - v[k]) * (q - v[k]) + f[v[k]];
  }
  for (int q = 0; q < n; ++q)
    f[q] = d[q];
}

// Squared distance of every cell to the nearest cell where `marked` holds.
std::vector<float> SquaredDistances(const std::vector<bool>& marked, int w, int h) {
  std::vector<float> grid(marked.size());
  for (std::size_t i = 0; i < marked.size(); ++i)
    grid[i] = marked[i] ? 0.0f : kFar;
  const int n = std::max(w, h);
  std::vector<float> line(n), d(n), z(n + 1);
  std::vector<int> v(n);
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y)
      line[y] = grid[y * w + x];
    DistanceTransform1d(line, h, d, v, z);
    for (int y = 0; y < h; ++y)
      grid[y * w + x] = line[y];
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      line[x] = grid[y * w + x];
    DistanceTransform1d(line, w, d, v, z);
    for (int x = 0; x < w; ++x)
      grid[y * w + x] = line[x];
  }
  return grid;
}

// The glyph's signed distance field, as stb's SDF baker lays it out (128 on the edge, larger
// inside), but computed from a coverage bitmap drawn at twice the size: a distance transform is
// a few hundred times faster than stb's exact per-pixel curve search, which kept the first frame
// waiting for a second on phones.
std::vector<unsigned char> GlyphField(const stbtt_fontinfo& font, int glyph, float scale,
                                      float distanceScale, int& w, int& h, int& xoff, int& yoff) {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&font, glyph, scale * kSupersample, scale * kSupersample, &x0, &y0, &x1,
                          &y1);
  if (x1 <= x0 || y1 <= y0) return {};
  // The large bitmap starts on a multiple of the supersampling, so the field's pixels map onto
  // whole blocks of it and the glyph keeps its exact place.
  const auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  const int pad = kPadding * kSupersample;
  const int left = floorDiv(x0 - pad, kSupersample) * kSupersample;
  const int top = floorDiv(y0 - pad, kSupersample) * kSupersample;
  const int hw = floorDiv(x1 + pad - left + kSupersample - 1, kSupersample) * kSupersample;
  const int hh = floorDiv(y1 + pad - top + kSupersample - 1, kSupersample) * kSupersample;
  std::vector<unsigned char> coverage(static_cast<std::size_t>(hw) * hh, 0);
  stbtt_MakeGlyphBitmap(&font, coverage.data() + (y0 - top) * hw + (x0 - left), x1 - x0, y1 - y0,
                        hw, scale * kSupersample, scale * kSupersample, glyph);
  std::vector<bool> inside(coverage.size()), outside(coverage.size());
  for (std::size_t i = 0; i < coverage.size(); ++i) {
    inside[i] = coverage[i] >= 128;
    outside[i] = !inside[i];
  }
  const std::vector<float> toInside = SquaredDistances(inside, hw, hh);
  const std::vector<float> toOutside = SquaredDistances(outside, hw, hh);

  w = hw / kSupersample;
  h = hh / kSupersample;
  xoff = left / kSupersample;
  yoff = top / kSupersample;
  std::vector<unsigned char> field(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float sum = 0.0f;  // signed distance in atlas pixels, positive inside, over the block
      for (int dy = 0; dy < kSupersample; ++dy)
        for (int dx = 0; dx < kSupersample; ++dx) {
          std::size_t i =
              static_cast<std::size_t>(y * kSupersample + dy) * hw + (x * kSupersample + dx);
          sum += (std::sqrt(toInside[i]) - std::sqrt(toOutside[i])) * -1.0f;
        }
      float distance = sum / (kSupersample * kSupersample * kSupersample);
      const float level =
          std::round((kOnEdge + distance * distanceScale) / kFieldStep) * kFieldStep;
      field[static_cast<std::size_t>(y) * w + x] =
          static_cast<unsigned char>(std::clamp(level, 0.0f, 255.0f));
    }
  return field;
}

}  // namespace

std::span<const unsigned char> EmbeddedFont() {
  return {kMarketFont, kMarketFontSize};
}

std::optional<FontAtlas> FontAtlas::Bake(std::span<const unsigned char> ttf, float bakeSize) {
  stbtt_fontinfo font;
  if (ttf.size() < 12 || !stbtt_InitFont(&font, ttf.data(), 0)) {
    platform::Log::Error("Font: not a usable TrueType font");
    return std::nullopt;
  }
  FontAtlas atlas;
  atlas.bakeSize_ = bakeSize;
  const float scale = stbtt_ScaleForPixelHeight(&font, bakeSize);
  atlas.fieldRange_ = 2.0f * kPadding;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
  atlas.ascent_ = ascent * scale;
  atlas.descent_ = descent * scale;
  atlas.lineGap_ = gap * scale;

  struct Bitmap {
    char32_t codePoint;
    int glyphIndex;
    std::vector<unsigned char> data;
    int w, h, xoff, yoff;
  };
  std::vector<Bitmap> bitmaps;
  std::vector<stbrp_rect> rects;
  const float distanceScale = static_cast<float>(kOnEdge) / kPadding;
  for (char32_t c : BakedCodePoints()) {
    int glyphIndex = stbtt_FindGlyphIndex(&font, static_cast<int>(c));
    if (glyphIndex == 0 && c != U' ') continue;
    Bitmap b{c, glyphIndex, {}, 0, 0, 0, 0};
    b.data = GlyphField(font, glyphIndex, scale, distanceScale, b.w, b.h, b.xoff, b.yoff);
    stbrp_rect r{};
    r.id = static_cast<int>(bitmaps.size());
    r.w = b.w + 1;
    r.h = b.h + 1;
    rects.push_back(r);
    bitmaps.push_back(b);
  }

  stbrp_context context;
  std::vector<stbrp_node> nodes(kAtlasSize);
  stbrp_init_target(&context, kAtlasSize, kAtlasSize, nodes.data(), static_cast<int>(nodes.size()));
  bool packed = stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) != 0;
  // The glyphs fill the square from its first row; the rows above them are left off (to the next
  // power of two), which halves the texture the game fills and uploads at its start. A glyph's
  // texels are the same, only its v coordinates are scaled.
  int usedRows = 1;
  for (const stbrp_rect& r : rects)
    if (r.was_packed) usedRows = std::max(usedRows, r.y + r.h);
  atlas.width_ = kAtlasSize;
  atlas.height_ = 1;
  while (atlas.height_ < usedRows)
    atlas.height_ *= 2;
  atlas.pixels_.assign(static_cast<std::size_t>(atlas.width_) * atlas.height_, 0);
  const Vec2 atlasSize(atlas.width_, atlas.height_);

  for (const stbrp_rect& r : rects) {
    const Bitmap& b = bitmaps[r.id];
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font, static_cast<int>(b.codePoint), &advance, &bearing);
    Glyph g;
    g.advance = advance * scale;
    if (!b.data.empty() && r.was_packed) {
      for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x)
          atlas.pixels_[static_cast<std::size_t>(r.y + y) * atlas.width_ + r.x + x] =
              b.data[y * b.w + x];
      g.uvMin = Vec2(r.x, r.y + b.h) / atlasSize;
      g.uvMax = Vec2(r.x + b.w, r.y) / atlasSize;
      g.size = Vec2(b.w, b.h);
      // stb's y offset points down to the bitmap's top; ours is the bottom edge, y up.
      g.offset = Vec2(b.xoff, -(b.yoff + b.h));
    }
    atlas.glyphs_[b.codePoint] = g;
  }
  if (!packed) platform::Log::Error("Font: atlas too small, some glyphs are missing");

  // Every pair of baked letters the font kerns, so laying out a label never reads the font. In
  // code point order, the order Kerning() searches.
  std::vector<std::pair<char32_t, int>> letters;
  for (const Bitmap& b : bitmaps)
    letters.emplace_back(b.codePoint, b.glyphIndex);
  std::sort(letters.begin(), letters.end());
  for (const auto& [left, leftGlyph] : letters)
    for (const auto& [right, rightGlyph] : letters)
      if (int units = stbtt_GetGlyphKernAdvance(&font, leftGlyph, rightGlyph))
        atlas.kerning_.push_back({left, right, units * scale});
  return atlas;
}

}  // namespace render
