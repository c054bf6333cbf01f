#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/math.h"

namespace platform {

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

}  // namespace platform
