#include "platform/texture.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/callback.h"
#include "platform/log.h"

namespace platform {
namespace {

int CheckedSize(int size, const std::string& name) {
  if (size >= 1) return size;
  Log::Error("Texture \"" + name + "\" has size " + std::to_string(size) + "; using 1");
  return 1;
}

// Pictures from Texture::Painted not yet made, oldest first. Those made or gone are dropped as
// PaintWaiting passes them, or when the list has doubled since it was last cleared.
struct WaitingList {
  std::vector<std::weak_ptr<const Texture>> textures;
  std::size_t clearAt = 64;
};

WaitingList& Waiting() {
  static WaitingList list;
  return list;
}

void Enlist(const std::shared_ptr<const Texture>& texture) {
  WaitingList& waiting = Waiting();
  if (waiting.textures.size() >= waiting.clearAt) {
    std::erase_if(waiting.textures, [](const std::weak_ptr<const Texture>& entry) {
      const auto held = entry.lock();
      return !held || held->painted();
    });
    waiting.clearAt = std::max<std::size_t>(64, waiting.textures.size() * 2);
  }
  waiting.textures.push_back(texture);
}

}  // namespace

Texture::Texture(std::string name, int width, int height, Color fill)
    : name_(std::move(name)),
      width_(CheckedSize(width, name_)),
      height_(CheckedSize(height, name_)),
      pixels_(ByteCount()) {
  const std::array<std::uint8_t, 4> rgba = ColorBytes(fill);
  if (rgba == std::array<std::uint8_t, 4>{}) return;  // the new storage is clear already
  for (std::size_t i = 0; i < pixels_.size(); i += 4)
    std::copy(rgba.begin(), rgba.end(), pixels_.begin() + static_cast<std::ptrdiff_t>(i));
}

Texture::Texture(std::string name, int width, int height, RowPaint paint)
    : name_(std::move(name)),
      width_(CheckedSize(width, name_)),
      height_(CheckedSize(height, name_)),
      paint_(std::move(paint)) {}

std::shared_ptr<Texture> Texture::Painted(std::string name, int width, int height, RowPaint paint) {
  // Nothing to make it from: it stays clear.
  if (!paint) return std::make_shared<Texture>(std::move(name), width, height);
  std::shared_ptr<Texture> texture(new Texture(std::move(name), width, height, std::move(paint)));
  Enlist(texture);
  return texture;
}

void Texture::Replacing() {
  paint_ = nullptr;
  row_ = {};
  pixels_.resize(ByteCount());
}

bool Texture::PaintWaiting(const Callback<bool()>& more) {
  auto& list = Waiting().textures;
  std::size_t passed = 0;  // the leading entries, made or gone
  while (passed < list.size()) {
    const auto texture = list[passed].lock();
    if (!texture || texture->painted()) {
      ++passed;
    } else if (more()) {
      texture->PaintNextRow();
    } else {
      break;
    }
  }
  list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(passed));
  return !list.empty();
}

bool Texture::PaintAhead() {
  constexpr std::chrono::microseconds kSlice{2000};
  const auto until = std::chrono::steady_clock::now() + kSlice;
  return PaintWaiting([until] { return std::chrono::steady_clock::now() < until; });
}

std::span<std::uint8_t> Texture::Row(int y) const {
  const std::size_t bytes = static_cast<std::size_t>(width_) * 4;
  return {pixels_.data() + static_cast<std::size_t>(y) * bytes, bytes};
}

void Texture::PaintNextRow() const {
  // Each row is painted on its own and copied on: sizing the storage up front would clear every
  // byte first, which the web build, made for size, does a byte at a time.
  if (paintedRows_ == 0) {
    pixels_.reserve(ByteCount());
    row_.resize(static_cast<std::size_t>(width_) * 4);
  }
  paint_(paintedRows_, row_);
  // From pointers, not iterators: the web build's standard library copies an iterator range a
  // byte at a time, a pointer range in one block.
  pixels_.insert(pixels_.end(), row_.data(), row_.data() + row_.size());
  if (++paintedRows_ < height_) return;
  paint_ = nullptr;
  row_ = {};
}

void Texture::PaintRest() const {
  while (paint_)
    PaintNextRow();
}

Color Texture::GetPixel(int x, int y) const {
  if (paint_) PaintRest();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (paint_) PaintRest();
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  const std::array<std::uint8_t, 4> rgba = ColorBytes(color);
  std::copy(rgba.begin(), rgba.end(), p);
  ++revision_;
}

void Texture::SetPixels(std::span<const std::uint8_t> rgba) {
  if (rgba.size() != ByteCount()) {
    Log::Error("Texture \"" + name_ + "\": " + std::to_string(rgba.size()) + " bytes for " +
               std::to_string(width_) + "x" + std::to_string(height_) + " pixels; unchanged");
    return;
  }
  Replacing();
  std::memcpy(pixels_.data(), rgba.data(), rgba.size());
  ++revision_;
}

}  // namespace platform
