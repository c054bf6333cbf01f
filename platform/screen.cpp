#include "platform/screen.h"

#include <string>

#include "platform/log.h"

namespace platform {
namespace {
Screen& Current() {
  return Engine::Current().Get<Screen>();
}
}  // namespace

int Screen::width() {
  return Current().width_;
}
int Screen::height() {
  return Current().height_;
}
float Screen::aspect() {
  const Screen& screen = Current();
  return static_cast<float>(screen.width_) / static_cast<float>(screen.height_);
}

void Screen::SetSize(int width, int height) {
  Screen& screen = Current();
  if (width < 1 || height < 1) {
    Log::Error("Screen size " + std::to_string(width) + "x" + std::to_string(height) +
               " ignored; keeping " + std::to_string(screen.width_) + "x" +
               std::to_string(screen.height_));
    return;
  }
  screen.width_ = width;
  screen.height_ = height;
}

}  // namespace platform
