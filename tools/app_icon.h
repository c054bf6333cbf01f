#pragma once

#include <cstdint>
#include <vector>

namespace market {

// The game's app icon (the market stand under a striped awning, two crates and a coin, as in
// web/icon.svg) painted at size × size pixels: RGBA8, top row first, opaque and square to the
// edge, since phones cut their own shape out of it.
std::vector<std::uint8_t> PaintAppIcon(int size);

}  // namespace market
