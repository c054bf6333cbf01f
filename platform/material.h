#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/texture.h"

namespace platform {

// The shader families the renderer knows. Each reads the parameters named beside it; every kind
// also reads "_Color" (tint, white when absent) and "_MainTex" (picture, none when absent).
enum class ShaderKind {
  Lit,          // vertex colour × tint, sun and ambient light, casts and receives shadows
  Unlit,        // vertex colour × tint, no lighting
  Transparent,  // lit and alpha blended; opacity = tint alpha × "_Transparent" (1 when absent)
  Sprite,       // world-space picture × tint, alpha blended
  RadialFill,   // sprite shown as a ring filled clockwise from the top up to "_Fill" (0..1)
  Particle,     // particle colour × picture × tint, alpha blended, no lighting
  Ui,           // screen overlay picture × tint
  UiSpotlight,  // screen overlay darkening except around "_ScreenCoord" (x, y as screen fractions)
  Text,         // screen or world text with the font atlas in "_MainTex"
  Sky,          // drawn behind everything: "_SkyColor" above, "_HorizonColor", "_GroundColor"
};

// Standard render queue values: lower draws first; from kTransparentQueue on, back to front.
inline constexpr int kBackgroundQueue = 1000;
inline constexpr int kGeometryQueue = 2000;
inline constexpr int kTransparentQueue = 3000;
inline constexpr int kOverlayQueue = 4000;

int DefaultRenderQueue(ShaderKind shader);

// A named shader parameter; floats sit in value.x.
struct MaterialProperty {
  enum class Kind { Float, Vector, Color, Texture };
  std::string name;
  Kind kind = Kind::Float;
  Vec4 value{0.0f};
  std::shared_ptr<const Texture> texture;
};

// A shader kind with named parameters. Held by shared_ptr: a shared material changes every object
// that uses it (the market walls fade together); a copy (the copy constructor, or a renderer's
// material()) changes only its own objects.
class Material {
 public:
  explicit Material(std::string name = "Material", ShaderKind shader = ShaderKind::Lit);
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  std::string name;

  ShaderKind shader() const { return shader_; }
  // Also resets the render queue to the new shader's default, as a fresh material would have.
  void SetShader(ShaderKind shader);
  int renderQueue() const { return renderQueue_; }
  void SetRenderQueue(int queue) { renderQueue_ = queue; }
  // Blended and sorted back to front rather than drawn with depth writes.
  bool isTransparent() const { return renderQueue_ >= kTransparentQueue; }

  bool HasProperty(std::string_view property) const;
  // Setting a name again replaces its value and kind. Reading a missing name gives zero (no
  // texture); numeric kinds read each other (a colour read as a vector and back).
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property) const;
  void SetVector(std::string_view property, Vec4 value);
  Vec4 GetVector(std::string_view property) const;
  void SetColor(std::string_view property, Color value);
  Color GetColor(std::string_view property) const;
  void SetTexture(std::string_view property, std::shared_ptr<const Texture> texture);
  std::shared_ptr<const Texture> GetTexture(std::string_view property) const;

  // The tint "_Color"; white when never set.
  Color color() const;
  void SetColor(Color value) { SetColor("_Color", value); }

  // In the order first set, for the renderer to upload.
  const std::vector<MaterialProperty>& properties() const { return properties_; }

 private:
  const MaterialProperty* Find(std::string_view property) const;
  MaterialProperty& Slot(std::string_view property, MaterialProperty::Kind kind);

  ShaderKind shader_;
  int renderQueue_;
  std::vector<MaterialProperty> properties_;
};

}  // namespace platform
