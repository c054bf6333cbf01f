/*
 * Stores a shader kind, a render queue number and a list of named parameters. The setters go
 * through Slot, which finds or adds an entry by name; the getters go through Find, whose null
 * result lets them supply a default. Both search the list from the front. Changing the shader
 * resets the queue but leaves the parameters as they are.
 */
#include "platform/material.h"

namespace platform {

int DefaultRenderQueue(ShaderKind shader) {
  switch (shader) {
    case ShaderKind::Sky:
      return kBackgroundQueue;
    case ShaderKind::Lit:
    case ShaderKind::Unlit:
      return kGeometryQueue;
    case ShaderKind::Transparent:
    case ShaderKind::Sprite:
    case ShaderKind::RadialFill:
    case ShaderKind::Particle:
      return kTransparentQueue;
    case ShaderKind::Ui:
    case ShaderKind::UiSpotlight:
    case ShaderKind::Text:
      return kOverlayQueue;
  }
  // Reached only by a value outside the enum; such a shader is queued as opaque geometry.
  return kGeometryQueue;
}

Material::Material(std::string materialName, ShaderKind shader)
    : name(std::move(materialName)), shader_(shader), renderQueue_(DefaultRenderQueue(shader)) {}

void Material::SetShader(ShaderKind shader) {
  shader_ = shader;
  renderQueue_ = DefaultRenderQueue(shader);
}

const MaterialProperty* Material::Find(std::string_view property) const {
  for (const MaterialProperty& p : properties_)
    if (p.name == property) return &p;
  return nullptr;
}

// Names stay unique because an existing entry is reused in place, which also keeps the order first
// set. The reference points into the vector, so use it before another Slot call, which may move
// the entries.
MaterialProperty& Material::Slot(std::string_view property, MaterialProperty::Kind kind) {
  for (MaterialProperty& p : properties_) {
    if (p.name != property) continue;
    p.kind = kind;
    return p;
  }
  properties_.push_back({std::string(property), kind, Vec4(0.0f), nullptr});
  return properties_.back();
}

bool Material::HasProperty(std::string_view property) const {
  return Find(property) != nullptr;
}

void Material::SetFloat(std::string_view property, float value) {
  MaterialProperty& p = Slot(property, MaterialProperty::Kind::Float);
  p.value = Vec4(value, 0.0f, 0.0f, 0.0f);
  // The name may have held a texture before; dropping it here makes GetTexture return null and
  // gives up this material's share of the picture.
  p.texture.reset();
}

float Material::GetFloat(std::string_view property) const {
  return GetVector(property).x;
}

void Material::SetVector(std::string_view property, Vec4 value) {
  MaterialProperty& p = Slot(property, MaterialProperty::Kind::Vector);
  p.value = value;
  p.texture.reset();
}

Vec4 Material::GetVector(std::string_view property) const {
  const MaterialProperty* p = Find(property);
  return p ? p->value : Vec4(0.0f);
}

void Material::SetColor(std::string_view property, Color value) {
  MaterialProperty& p = Slot(property, MaterialProperty::Kind::Color);
  p.value = value;
  p.texture.reset();
}

Color Material::GetColor(std::string_view property) const {
  return GetVector(property);
}

void Material::SetTexture(std::string_view property, std::shared_ptr<const Texture> texture) {
  MaterialProperty& p = Slot(property, MaterialProperty::Kind::Texture);
  // Clears any earlier number, so a numeric read of a texture parameter gives zero.
  p.value = Vec4(0.0f);
  p.texture = std::move(texture);
}

std::shared_ptr<const Texture> Material::GetTexture(std::string_view property) const {
  const MaterialProperty* p = Find(property);
  return p ? p->texture : nullptr;
}

Color Material::color() const {
  // Looks the entry up itself because GetColor would give transparent black for a missing tint,
  // not white.
  const MaterialProperty* p = Find("_Color");
  return p ? p->value : Color(1.0f);
}

}  // namespace platform
