/*
 * Maps quad effects to shader looks and builds each look's fragment shader from one shared source,
 * switched by a define.
 */
#include "render/quad_look.h"

#include "render/shader_sources.h"

namespace render {

namespace {

struct LookSource {
  const char* name;
  const char* define;  // picks the look's part of the shared fragment shader
};

// Indexed by the value of QuadLook, so the rows must keep the enum's order.
constexpr LookSource kSources[kQuadLooks] = {
    {.name = "quad picture", .define = ""},
    {.name = "quad ring", .define = "#define LOOK_RING\n"},
    {.name = "quad text", .define = "#define LOOK_TEXT\n"},
    {.name = "quad disc", .define = "#define LOOK_DISC\n"},
    {.name = "quad spot", .define = "#define LOOK_SPOT\n"},
};

}  // namespace

QuadLook LookOf(QuadEffect effect) {
  switch (effect) {
    case QuadEffect::Plain:
      return QuadLook::Picture;
    case QuadEffect::RadialFill:
      return QuadLook::Ring;
    case QuadEffect::Text:
      return QuadLook::Text;
    case QuadEffect::Blob:
    case QuadEffect::SoftDisc:
      return QuadLook::Disc;
    case QuadEffect::Spot:
      return QuadLook::Spot;
  }
  // A value matching no case is drawn as a picture.
  return QuadLook::Picture;
}

const char* QuadLookName(QuadLook look) {
  return kSources[static_cast<std::size_t>(look)].name;
}

// GLSL ES wants the version line first, so the define goes between it and the shared body.
std::string QuadFragmentSource(QuadLook look) {
  return std::string("#version 300 es\n") + kSources[static_cast<std::size_t>(look)].define +
         shaders::kQuadFragment;
}

}  // namespace render
