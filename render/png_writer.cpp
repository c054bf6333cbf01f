/*
 * Checks that the buffer holds the whole picture, then has stb_image_write encode it to a file.
 */
#include "render/png_writer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/log.h"

namespace render {

bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
  // Widened before multiplying, so the product is not an int; 2 by 2 pixels need 16 bytes.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
    platform::Log::Error("Screenshot: no picture to write");
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    platform::Log::Error("Screenshot: cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace render
