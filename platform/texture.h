#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/math.h"

namespace platform {

// A channel as the byte a texture stores: clamped to [0, 1], NaN is 0. Adding a half and
// truncating rounds to nearest (the value is never negative here) at a fraction of lround's cost
// in the painting loops.
inline std::uint8_t ChannelByte(float channel) {
  const float clamped = channel > 0.0f ? (channel < 1.0f ? channel : 1.0f) : 0.0f;
  return static_cast<std::uint8_t>(clamped * 255.0f + 0.5f);
}
inline std::array<std::uint8_t, 4> ColorBytes(Color color) {
  return {ChannelByte(color.r), ChannelByte(color.g), ChannelByte(color.b), ChannelByte(color.a)};
}

// An RGBA8 picture made in code (the game ships no image files). Row 0 is the bottom row, matching
// texture coordinates with v = 0 at the bottom and GL's upload order.
class Texture {
 public:
  enum class Filter { Point, Bilinear };
  enum class Wrap { Clamp, Repeat };

  // A size below 1x1 is logged and replaced by 1x1, so every texture can be uploaded.
  Texture(std::string name, int width, int height, Color fill = Color(0.0f));

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }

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
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Grows with every pixel change, so the renderer knows when to upload again.
  std::uint32_t revision() const { return revision_; }

  Filter filter = Filter::Bilinear;
  Wrap wrap = Wrap::Clamp;

 private:
  std::string name_;
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  std::uint32_t revision_ = 0;
};

template <typename Paint>
void Texture::PaintAll(const Paint& paint) {
  std::uint8_t* p = pixels_.data();
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x, p += 4) {
      const std::array<std::uint8_t, 4> rgba = ColorBytes(paint(x, y));
      p[0] = rgba[0], p[1] = rgba[1], p[2] = rgba[2], p[3] = rgba[3];
    }
  ++revision_;
}

template <typename Coverage>
void Texture::PaintShape(Color color, const Coverage& coverage) {
  const std::array<std::uint8_t, 4> rgba = ColorBytes(color);
  std::uint8_t* p = pixels_.data();
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x, p += 4) {
      p[0] = rgba[0], p[1] = rgba[1], p[2] = rgba[2];
      p[3] = ChannelByte(color.a * coverage(x, y));
    }
  ++revision_;
}

}  // namespace platform
