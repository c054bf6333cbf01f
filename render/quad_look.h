#pragma once

#include <cstddef>
#include <string>

#include "render/draw_list.h"

namespace render {

// The quad shader's programs, each drawing a few of the QuadEffects: a software rasteriser runs
// every branch a shader holds for every pixel, so the pictures, the ring's angle and the glyphs'
// distance field are kept apart from each other and from the soft discs and the spotlight. Each
// program is one more to build at the start, so those two cheap looks share one.
enum class QuadLook : std::uint8_t { Picture, Ring, Text, Glow };
inline constexpr std::size_t kQuadLooks = 4;

QuadLook LookOf(QuadEffect effect);
// The look's name in log lines ("quad text") and its fragment shader.
const char* QuadLookName(QuadLook look);
std::string QuadFragmentSource(QuadLook look);

}  // namespace render
