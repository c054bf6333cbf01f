#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace render {

// Writes RGBA8 pixels, top row first, as a PNG. False, with a log line, when the file cannot be
// written.
bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgba);

}  // namespace render
