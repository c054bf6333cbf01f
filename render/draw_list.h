#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace render {

using platform::Color;
using platform::Mat4;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

// Geometry on the CPU. Normals and colours may be empty (flat up normals, white).
struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Color> colors;
  std::vector<Vec2> uvs;
  std::vector<std::uint32_t> indices;
};

// Identifies the GPU copy of some CPU data: the owner's address and a revision that changes
// whenever the data does. Meshes deformed every frame pass a fresh revision each frame.
struct GpuKey {
  const void* owner = nullptr;
  std::uint64_t revision = 0;
};

struct MeshDraw {
  GpuKey key;
  const MeshData* mesh = nullptr;
  Mat4 model{1.0f};
  Color color{1.0f};
  bool lit = true;
  bool transparent = false;  // blended, drawn after the opaque pass, far to near
};

// RGBA8 (or single-channel) pixels, bottom row first. An empty owner means plain white.
struct TextureRef {
  GpuKey key;
  int width = 0;
  int height = 0;
  int channels = 4;
  const std::uint8_t* pixels = nullptr;
  bool smooth = true;
};

enum class QuadEffect : std::uint8_t {
  Plain,       // texture × colour
  RadialFill,  // shows the ring from twelve o'clock clockwise up to params.x (0..1)
  Text,        // distance-field glyph; params.x outline width in field units, color2 outline
  Blob,        // soft round shadow
  SoftDisc,    // round particle with a soft edge
  Spot,        // darkens the screen except a soft hole at params.xy (fractions of the screen),
               // radius params.z (fraction of the screen height)
};

// A textured quad: a sprite, a UI image, a glyph, a particle or a shadow. Corners run
// bottom-left, bottom-right, top-right, top-left.
struct QuadDraw {
  std::array<Vec3, 4> corners{};
  Vec2 uvMin{0.0f};
  Vec2 uvMax{1.0f};
  Color color{1.0f};
  Color color2{0.0f};
  Vec4 params{0.0f};
  QuadEffect effect = QuadEffect::Plain;
  TextureRef texture;
};

struct Lighting {
  Vec3 direction = glm::normalize(Vec3(-0.4f, -1.0f, 0.35f));  // towards which light travels
  Color light{1.0f, 0.97f, 0.92f, 1.0f};
  Color ambientSky{0.62f, 0.68f, 0.78f, 1.0f};
  Color ambientGround{0.42f, 0.38f, 0.36f, 1.0f};
};

struct Sky {
  Color top{0.42f, 0.71f, 0.96f, 1.0f};
  Color horizon{0.86f, 0.94f, 1.0f, 1.0f};
  Color ground{0.78f, 0.84f, 0.80f, 1.0f};
  float fogStart = 40.0f;  // soft haze that melts far geometry into the horizon colour
  float fogEnd = 140.0f;
};

// Everything one frame shows. Overlay quads are in pixels, origin bottom left, drawn in order.
struct DrawList {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 cameraPosition{0.0f};
  Lighting lighting;
  Sky sky;
  std::vector<MeshDraw> meshes;
  std::vector<QuadDraw> worldQuads;
  std::vector<QuadDraw> overlay;

  void Clear() {
    meshes.clear();
    worldQuads.clear();
    overlay.clear();
  }
};

}  // namespace render
