/*
 * Gives a sprite its own fill material, made by Init and driven by Fill; until Init has run, Fill
 * does nothing.
 */
#include "stations/sprite_radial_fill.h"

#include "platform/game_object.h"
#include "platform/material.h"
#include "platform/sprite_renderer.h"

namespace market {

void SpriteRadialFill::Init() {
  auto* renderer = gameObject().GetComponent<platform::SpriteRenderer>();
  std::shared_ptr<platform::Material> shared = renderer ? renderer->sharedMaterial() : nullptr;
  material = shared ? std::make_shared<platform::Material>(*shared)
                    : std::make_shared<platform::Material>("Radial Fill",
                                                           platform::ShaderKind::RadialFill);
  if (renderer) renderer->SetSharedMaterial(material);
  // Written directly, not through the curve, so the ring starts at 0 even if the curve maps 0
  // elsewhere.
  material->SetFloat(kFillProperty, 0.0f);
}

void SpriteRadialFill::Fill(float t) {
  if (material) material->SetFloat(kFillProperty, curve.Evaluate(t));
}

}  // namespace market
