#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/callback.h"
#include "platform/math.h"

namespace platform {

// A channel as the byte a texture stores: clamped to [0, 1], NaN is 0. Adding a half and
// truncating rounds to nearest (the value is never negative here) at a fraction of lround's cost
// in the painting loops. Always inlined: the web build, made for size, would otherwise call it
// four times a pixel, and the start paints a good million of them.
[[gnu::always_inline]] inline std::uint8_t ChannelByte(float channel) {
  const float clamped = channel > 0.0f ? (channel < 1.0f ? channel : 1.0f) : 0.0f;
  return static_cast<std::uint8_t>(clamped * 255.0f + 0.5f);
}
[[gnu::always_inline]] inline std::array<std::uint8_t, 4> ColorBytes(Color color) {
  return {ChannelByte(color.r), ChannelByte(color.g), ChannelByte(color.b), ChannelByte(color.a)};
}

// Row y of a picture from paint(x, y) -> Color; `row` holds its width × 4 bytes, RGBA.
template <typename Paint>
void PaintRow(std::span<std::uint8_t> row, int y, const Paint& paint) {
  const int width = static_cast<int>(row.size() / 4);
  std::uint8_t* p = row.data();
  for (int x = 0; x < width; ++x, p += 4) {
    const std::array<std::uint8_t, 4> rgba = ColorBytes(paint(x, y));
    p[0] = rgba[0], p[1] = rgba[1], p[2] = rgba[2], p[3] = rgba[3];
  }
}
// Row y of a shape of one colour: only the alpha, color.a × coverage(x, y), is worked out per
// pixel.
template <typename Coverage>
void PaintShapeRow(std::span<std::uint8_t> row, int y, Color color, const Coverage& coverage) {
  const std::array<std::uint8_t, 4> rgba = ColorBytes(color);
  const int width = static_cast<int>(row.size() / 4);
  std::uint8_t* p = row.data();
  for (int x = 0; x < width; ++x, p += 4) {
    p[0] = rgba[0], p[1] = rgba[1], p[2] = rgba[2];
    p[3] = ChannelByte(color.a * coverage(x, y));
  }
}

// An RGBA8 picture made in code (the game ships no image files). Row 0 is the bottom row, matching
// texture coordinates with v = 0 at the bottom and GL's upload order.
class Texture {
 public:
  enum class Filter { Point, Bilinear };
  enum class Wrap { Clamp, Repeat };
  // Fills row y of the picture (PaintRow and PaintShapeRow do the usual kinds): every byte of
  // it, as the row comes uncleared.
  using RowPaint = Callback<void(int y, std::span<std::uint8_t> row)>;

  // A size below 1x1 is logged and replaced by 1x1, so every texture can be uploaded.
  Texture(std::string name, int width, int height, Color fill = Color(0.0f));

  // A picture that `paint` makes row by row when its pixels are first read (to draw or sample
  // it), or earlier in spare time (PaintWaiting): a level paints many pictures that its first
  // frames never show, and a phone's start should not wait for them. Making it is not a change
  // (its revision stays), as the picture is the same whenever it is made.
  static std::shared_ptr<Texture> Painted(std::string name, int width, int height, RowPaint paint);
  // Paints the rows of pictures from Painted that are still unmade, oldest picture first, for as
  // long as more() answers true before each row. False once none is left.
  static bool PaintWaiting(const Callback<bool()>& more);
  // PaintWaiting for a small slice of wall time, what a front end gives it of each frame
  // after the first: the pictures are ready before they show without slowing any frame down.
  static bool PaintAhead();

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // False while a picture from Painted is still unmade (or only partly made).
  bool painted() const { return !paint_; }

  // Outside the picture: GetPixel reads the nearest edge pixel, SetPixel does nothing.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color color);
  // Replaces the whole picture in one copy: width × height × 4 bytes, RGBA, rows bottom to top.
  // Data of another size is logged and ignored.
  void SetPixels(std::span<const std::uint8_t> rgba);

  // Every pixel from paint(x, y) -> Color, row by row from the bottom, as one change: the quick
  // way to make a whole picture.
  template <typename Paint>
  void PaintAll(const Paint& paint);
  // Every pixel `color` with its alpha scaled by coverage(x, y) in [0, 1]: the quick way to draw a
  // shape of one colour (only the alpha is worked out per pixel).
  template <typename Coverage>
  void PaintShape(Color color, const Coverage& coverage);

  // width × height × 4 bytes, rows bottom to top.
  const std::vector<std::uint8_t>& pixels() const {
    if (paint_) PaintRest();
    return pixels_;
  }
  // Grows with every pixel change, so the renderer knows when to upload again.
  std::uint32_t revision() const { return revision_; }

  Filter filter = Filter::Bilinear;
  Wrap wrap = Wrap::Clamp;

 private:
  // A picture from Painted: its storage is made with its first row.
  Texture(std::string name, int width, int height, RowPaint paint);
  std::size_t ByteCount() const { return static_cast<std::size_t>(width_) * height_ * 4; }
  // The whole picture is about to be replaced: what was still to be made is moot.
  void Replacing();
  std::span<std::uint8_t> Row(int y) const;
  // The next unmade row of a picture from Painted; the painter is let go after the last.
  void PaintNextRow() const;
  void PaintRest() const;

  std::string name_;
  int width_;
  int height_;
  // Rows made so far, and what makes the rest (empty once the picture is whole).
  mutable std::vector<std::uint8_t> pixels_;
  mutable RowPaint paint_;
  mutable int paintedRows_ = 0;
  // The row being painted, until the last.
  mutable std::vector<std::uint8_t> row_;
  std::uint32_t revision_ = 0;
};

template <typename Paint>
void Texture::PaintAll(const Paint& paint) {
  Replacing();
  for (int y = 0; y < height_; ++y)
    PaintRow(Row(y), y, paint);
  ++revision_;
}

template <typename Coverage>
void Texture::PaintShape(Color color, const Coverage& coverage) {
  Replacing();
  for (int y = 0; y < height_; ++y)
    PaintShapeRow(Row(y), y, color, coverage);
  ++revision_;
}

}  // namespace platform
