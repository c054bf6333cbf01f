// Paints the app icon into PNG files for the web site, at the sizes phones ask for.
//   market_icon_painter SIZE FILE.png [SIZE FILE.png ...]
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "render/png_writer.h"
#include "tools/app_icon.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::cerr << "usage: market_icon_painter SIZE FILE.png [SIZE FILE.png ...]\n";
    return 2;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    const int size = std::atoi(argv[i]);
    const std::filesystem::path file = argv[i + 1];
    if (size < 1) {
      std::cerr << "market_icon_painter: bad size " << argv[i] << "\n";
      return 2;
    }
    std::error_code ignored;  // a missing folder shows as the write failing
    std::filesystem::create_directories(file.parent_path(), ignored);
    if (!render::WritePng(file.string(), size, size, market::PaintAppIcon(size))) {
      std::cerr << "market_icon_painter: no icon written to " << file.string() << "\n";
      return 1;
    }
  }
  return 0;
}
