#include "platform/texture.h"

#include <algorithm>
#include <cstring>

#include "platform/log.h"

namespace platform {
namespace {

int CheckedSize(int size, const std::string& name) {
  if (size >= 1) return size;
  Log::Error("Texture \"" + name + "\" has size " + std::to_string(size) + "; using 1");
  return 1;
}

}  // namespace

Texture::Texture(std::string name, int width, int height, Color fill)
    : name_(std::move(name)),
      width_(CheckedSize(width, name_)),
      height_(CheckedSize(height, name_)),
      pixels_(static_cast<std::size_t>(width_) * height_ * 4) {
  const std::array<std::uint8_t, 4> rgba = ColorBytes(fill);
  if (rgba == std::array<std::uint8_t, 4>{}) return;  // the new storage is clear already
  for (std::size_t i = 0; i < pixels_.size(); i += 4)
    std::copy(rgba.begin(), rgba.end(), pixels_.begin() + static_cast<std::ptrdiff_t>(i));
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
  const std::array<std::uint8_t, 4> rgba = ColorBytes(color);
  std::copy(rgba.begin(), rgba.end(), p);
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
