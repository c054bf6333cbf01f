#include "tools/app_icon.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace market {
namespace {

// Points of web/icon.svg's 512 × 512 canvas and the colour there, at every size the site ships:
// the picture must stay upright, unmirrored and opaque to its corners (iOS shows transparency as
// black, and launchers cut their own shape).
TEST(AppIconTest, PaintsTheMarketStandAtEverySize) {
  struct Point {
    const char* what;
    int x, y;
    std::uint32_t rgb;
  };
  const Point points[] = {
      {"sky in the top corner", 3, 3, 0x6cb5f5}, {"sky above the awning", 256, 60, 0x6cb5f5},
      {"grass, bottom left", 3, 509, 0x9fd67a},  {"grass, bottom right", 509, 509, 0x9fd67a},
      {"the stand", 130, 350, 0xfff4e0},         {"the awning", 205, 170, 0xff7a59},
      {"a stripe", 255, 170, 0xffffff},          {"the left crate", 195, 285, 0xffb347},
      {"the right crate", 317, 285, 0x7ccf6b},   {"the coin", 256, 420, 0xffd23f},
      {"the coin's rim", 256, 386, 0xe0a800},
  };
  for (int size : {180, 192, 512}) {
    const std::vector<std::uint8_t> rgba = PaintAppIcon(size);
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(size) * size * 4);
    bool opaque = true;
    for (std::size_t i = 3; i < rgba.size(); i += 4)
      opaque = opaque && rgba[i] == 255;
    EXPECT_TRUE(opaque) << size;
    for (const Point& p : points) {
      const std::uint8_t* pixel =
          &rgba[(static_cast<std::size_t>(p.y * size / 512) * size + p.x * size / 512) * 4];
      for (int k = 0; k < 3; ++k)
        EXPECT_LE(std::abs(pixel[k] - static_cast<int>(p.rgb >> (16 - 8 * k) & 0xFF)), 1)
            << p.what << " at " << size << ", channel " << k;
    }
  }
}

}  // namespace
}  // namespace market
