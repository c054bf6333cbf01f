// player/ The player and the view: the walking figure, the stick that drives it, the camera rig
// that follows it and the camera's fit to the screen.
// May include: platform/ and core/. Never content/, bot/, app/, a back end, the renderer or a
// system library.

#pragma once

#include <optional>

#include "core/singleton.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace platform {
class Animator;
class ParticleSystem;
}  // namespace platform

namespace market {

// The player's character: moved by the stick at the designers' speed, turned toward its travel,
// animated, kept inside the market's play area, and followed by the camera in the same frame.
// Trigger volumes recognise the player by this component.
class PlayerController : public platform::Component, public ISingleton {
 public:
  enum class State { Idle = 0, Walk = 1, Run = 2 };

  // Exponent of the distance that bounds the play area: a square with rounded corners.
  static constexpr double degree = 8.0;
  // From this stick deflection on the character runs.
  static constexpr float kRunDeflection = 0.5f;

  static platform::Ref<PlayerController> Instance;

  State state = State::Idle;
  platform::Ref<platform::ParticleSystem> stepParticles;

  void Init() override;
  void Update() override;
  // Bound to the footstep events of the walk and run animations.
  void Step();

  // Where a ground position ends up after being pushed back into the play area centred on
  // `center` (world x, z) with half-side `radius`.
  static platform::Vec3 KeepInsideArea(platform::Vec3 position, platform::Vec2 center,
                                       float radius);

 private:
  void SetState(State next);
  // KeepInsideArea for the player, kept while it stands: the check costs three powers.
  platform::Vec3 Inside(platform::Vec3 position, platform::Vec2 center, float radius);

  platform::Ref<platform::Animator> animator_;
  struct InsideCheck {
    platform::Vec3 position;
    platform::Vec2 center;
    float radius;
    platform::Vec3 inside;
  };
  std::optional<InsideCheck> inside_;
};

}  // namespace market
