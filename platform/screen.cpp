#include "platform/screen.h"

#include <string>

#include "platform/log.h"

namespace platform {
namespace {
int gWidth = Screen::kDefaultWidth;
int gHeight = Screen::kDefaultHeight;
}  // namespace

int Screen::width() {
  return gWidth;
}
int Screen::height() {
  return gHeight;
}
float Screen::aspect() {
  return static_cast<float>(gWidth) / static_cast<float>(gHeight);
}

void Screen::SetSize(int width, int height) {
  if (width < 1 || height < 1) {
    Log::Error("Screen size " + std::to_string(width) + "x" + std::to_string(height) +
               " ignored; keeping " + std::to_string(gWidth) + "x" + std::to_string(gHeight));
    return;
  }
  gWidth = width;
  gHeight = height;
}

}  // namespace platform
