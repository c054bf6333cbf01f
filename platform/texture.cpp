#include "platform/texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/log.h"

namespace platform {
namespace {

std::uint8_t ToByte(float channel) {
  if (!std::isfinite(channel)) return 0;
  // Adding a half and truncating rounds to nearest: the value is never negative here, and it is
  // much cheaper than lround in the painting loops the level runs at start-up.
  return static_cast<std::uint8_t>(Clamp01(channel) * 255.0f + 0.5f);
}

int CheckedSize(int size, const std::string& name) {
  if (size >= 1) return size;
  Log::Error("Texture \"" + name + "\" has size " + std::to_string(size) + "; using 1");
  return 1;
}

}  // namespace

Texture::Texture(std::string name, int width, int height, Color fill)
    : name_(std::move(name)),
      width_(CheckedSize(width, name_)),
      height_(CheckedSize(height, name_)) {
  // One row is painted and copied down: filling the vector byte by byte takes milliseconds per
  // large texture in the size-optimised web build, whose start makes many.
  const std::uint8_t rgba[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width_) * 4);
  for (std::size_t i = 0; i < row.size(); ++i)
    row[i] = rgba[i % 4];
  pixels_.reserve(row.size() * height_);
  for (int y = 0; y < height_; ++y)
    pixels_.insert(pixels_.end(), row.data(), row.data() + row.size());
}

Color Texture::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(color.r);
  p[1] = ToByte(color.g);
  p[2] = ToByte(color.b);
  p[3] = ToByte(color.a);
  ++revision_;
}

void Texture::SetPixels(std::span<const std::uint8_t> rgba) {
  if (rgba.size() != pixels_.size()) {
    Log::Error("Texture \"" + name_ + "\": " + std::to_string(rgba.size()) + " bytes for " +
               std::to_string(width_) + "x" + std::to_string(height_) + " pixels; unchanged");
    return;
  }
  std::memcpy(pixels_.data(), rgba.data(), rgba.size());
  ++revision_;
}

}  // namespace platform
