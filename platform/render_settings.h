#pragma once

#include <memory>

#include "platform/engine.h"
#include "platform/material.h"

namespace platform {

// Scene-wide lighting and background. Levels swap the sky; a level without its own sky keeps the
// previous one.
class RenderSettings : public EngineSystem {
 public:
  explicit RenderSettings(Engine&) {}
  static RenderSettings& Current() { return Engine::Current().Get<RenderSettings>(); }

  // Drawn behind everything (ShaderKind::Sky); without one the camera's background colour shows.
  std::shared_ptr<Material> skybox;
  Color ambientLight{0.55f, 0.55f, 0.6f, 1.0f};
  // The direction sunlight travels (from the sun into the scene), unit length.
  Vec3 lightDirection = glm::normalize(Vec3(-0.3f, -1.0f, 0.45f));
  Color lightColor{1.0f, 0.97f, 0.9f, 1.0f};
  float lightIntensity = 1.0f;
  // 0: no shadows, 1: shadowed areas get ambient light only.
  float shadowStrength = 0.5f;
};

}  // namespace platform
