#pragma once

#include <cstddef>
#include <string>

#include "render/draw_list.h"

namespace render {

// The quad shader's programs, each drawing a few of the QuadEffects: a software rasteriser runs
// every branch a shader holds for every pixel, so the looks are kept apart and a label's pixels do
// not pay for the discs, the spotlight and the ring as well.
enum class QuadLook : std::uint8_t { Picture, Ring, Text, Disc, Spot };
inline constexpr std::size_t kQuadLooks = 5;

QuadLook LookOf(QuadEffect effect);
// The look's name in log lines ("quad text") and its fragment shader.
const char* QuadLookName(QuadLook look);
std::string QuadFragmentSource(QuadLook look);

}  // namespace render
