#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/mesh.h"
#include "platform/texture.h"
#include "render/view_bounds.h"

namespace render {

using platform::Color;
using platform::Mat4;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

struct MeshDraw {
  std::shared_ptr<const platform::Mesh> mesh;
  // Deformed meshes (blend shapes, bones) are rebuilt by the caller each frame and uploaded again;
  // others are uploaded once and kept while the mesh lives.
  bool dynamic = false;
  Mat4 model{1.0f};
  Bounds bounds;  // of the placed mesh in world space, so a draw out of view can be left out
  Color color{1.0f};
  bool lit = true;
  bool transparent = false;  // blended, drawn after the opaque pass, far to near
  bool castsShadow = false;  // laid flat on the ground along the light as a soft dark shape
};

enum class QuadEffect : std::uint8_t {
  Plain,       // texture × colour
  RadialFill,  // shows the ring from twelve o'clock clockwise up to params.x (0..1)
  Text,        // distance-field glyph (alpha channel); params.x outline width in field units,
               // color2 the outline colour
  Blob,        // soft round shadow
  SoftDisc,    // round particle with a soft edge
  Spot,        // darkens the screen except a soft hole at params.xy (fractions of the screen),
               // radius params.z (fraction of the screen height)
};

// Where a quad shows relative to the frame's sprite masks.
enum class MaskMode : std::uint8_t { None, VisibleInside, VisibleOutside };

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
  MaskMode mask = MaskMode::None;
  std::shared_ptr<const platform::Texture> texture;  // none: plain white
};

struct Lighting {
  Vec3 direction = glm::normalize(Vec3(-0.4f, -1.0f, 0.35f));  // towards which light travels
  Color shadow{0.10f, 0.14f, 0.30f, 0.22f};  // the colour and opacity of cast shadows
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
  // Mask shapes: the picture's pixels with alpha above params.w count as inside.
  std::vector<QuadDraw> masks;
  std::vector<QuadDraw> overlay;

  void Clear() {
    meshes.clear();
    worldQuads.clear();
    masks.clear();
    overlay.clear();
  }
};

}  // namespace render
