// Bakes the game's font into its distance-field atlas and writes the atlas as a C++ source that
// defines render::BakedFont(), so the game starts without parsing TrueType or computing fields.
//   market_font_baker OUTPUT.cpp
// The file is replaced only when its text changes, so an unchanged atlas rebuilds nothing.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "render/font.h"

namespace {

// Glyph metrics are in pixels at this size; labels scale them to their own size.
constexpr float kBakeSize = 32.0f;

// Exact: a hexadecimal literal carries every bit of the float.
std::string Float(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%af", static_cast<double>(value));
  return text;
}

std::string Vector(render::Vec2 v) {
  return "{" + Float(v.x) + ", " + Float(v.y) + "}";
}

std::string Source(const render::FontAtlas& atlas) {
  std::ostringstream out;
  out << "// Written by market_font_baker (tools/font_baker.cpp) at build time; do not edit.\n"
         "#include \"render/font.h\"\n\nnamespace render {\nnamespace {\n\n";

  // All of it: the optimiser leaves runs of zeros out of the module, so the empty part is free.
  out << "constexpr std::uint8_t kPixels[] = {";
  for (std::size_t i = 0; i < atlas.pixels().size(); ++i)
    out << (i % 32 ? "" : "\n") << static_cast<int>(atlas.pixels()[i]) << ",";
  out << "\n};\n\n";

  std::vector<char32_t> codePoints;
  for (const auto& [codePoint, glyph] : atlas.glyphs())
    codePoints.push_back(codePoint);
  std::sort(codePoints.begin(), codePoints.end());
  out << "constexpr BakedGlyph kGlyphs[] = {\n";
  for (char32_t c : codePoints) {
    const render::Glyph& g = atlas.glyphs().at(c);
    out << "    {" << static_cast<std::uint32_t>(c) << ", {" << Vector(g.uvMin) << ", "
        << Vector(g.uvMax) << ", " << Vector(g.offset) << ", " << Vector(g.size) << ", "
        << Float(g.advance) << "}},\n";
  }
  out << "};\n\n";

  if (!atlas.kerning().empty()) {
    out << "constexpr KerningPair kKerning[] = {\n";
    for (const render::KerningPair& k : atlas.kerning())
      out << "    {" << static_cast<std::uint32_t>(k.left) << ", "
          << static_cast<std::uint32_t>(k.right) << ", " << Float(k.advance) << "},\n";
    out << "};\n\n";
  }

  out << "constexpr BakedFontData kFont{\n"
      << "    " << Float(atlas.bakeSize()) << ",\n"
      << "    " << Float(atlas.ascent()) << ", " << Float(atlas.descent()) << ", "
      << Float(atlas.lineGap()) << ",\n"
      << "    " << Float(atlas.fieldRange()) << ",\n"
      << "    " << atlas.width() << ", " << atlas.height() << ",\n"
      << "    kPixels,\n"
      << "    kGlyphs,\n"
      << "    " << (atlas.kerning().empty() ? "{}" : "kKerning") << ",\n"
      << "};\n\n}  // namespace\n\n"
      << "const BakedFontData& BakedFont() {\n  return kFont;\n}\n\n}  // namespace render\n";
  return out.str();
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Through a temporary file, so a failed run never leaves half a source that looks up to date.
bool WriteIfChanged(const std::filesystem::path& path, const std::string& text) {
  if (std::filesystem::exists(path) && ReadText(path) == text) return true;
  const std::filesystem::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary);
    out << text;
    if (!out.flush()) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: market_font_baker OUTPUT.cpp\n";
    return 2;
  }
  const std::optional<render::FontAtlas> atlas =
      render::FontAtlas::Bake(render::EmbeddedFont(), kBakeSize);
  if (!atlas) return 1;  // Bake has said why
  if (!WriteIfChanged(argv[1], Source(*atlas))) {
    std::cerr << "market_font_baker: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
