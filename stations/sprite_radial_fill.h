#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/curve.h"

namespace platform {
class Material;
}

namespace market {

// A progress ring: a sprite whose shader fills it up to the material float "_Fill".
class SpriteRadialFill : public platform::Component {
 public:
  static constexpr const char* kFillProperty = "_Fill";

  // Maps a fill fraction to the shader value.
  platform::AnimationCurve curve = platform::AnimationCurve::Linear();
  // This ring's own copy, so rings sharing a sprite material fill independently.
  std::shared_ptr<platform::Material> material;

  // Makes a fresh copy of the installed material and empties the ring.
  void Init();
  // Not clamped: the curve decides what values past 1 show.
  void Fill(float t);
};

}  // namespace market
