#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/renderer.h"
#include "platform/sprite.h"

namespace platform {

struct Particle {
  Vec3 position{0.0f};  // world space: particles stay where they were emitted
  Vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  std::int64_t bornFrame = 0;
};

// A simple effect (dust puffs at the player's feet, sparkles on a purchase): Play emits a burst
// and, for `duration` seconds (forever when looping), a steady stream; each particle flies from
// the object's position into a cone around its up axis, falls with gravity, changes from start to
// end colour and size, and dies after its lifetime. Simulated in the engine after LateUpdate, in
// scaled time, with its own random numbers so effects never disturb the game's random sequence.
class ParticleSystem : public Renderer {
 public:
  ParticleSystem() { castShadows = receiveShadows = false; }

  float duration = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  int burstCount = 10;        // at Play and at each restart of a loop
  float rateOverTime = 0.0f;  // particles per second while emitting
  float startLifetime = 1.0f;
  float startSpeed = 2.0f;
  float startSize = 0.2f;
  float jitter = 0.3f;           // speed and size vary down to (1 − jitter) of their value
  float spreadAngle = 30.0f;     // degrees from the up axis
  float radius = 0.0f;           // emitted from a sphere of this radius
  float gravityModifier = 0.0f;  // × 9.81 m/s² downward
  float endSizeScale = 1.0f;
  Color startColor{1.0f};
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  int maxParticles = 500;
  std::uint32_t seed = 1;
  std::shared_ptr<const Sprite> sprite;  // the picture of one particle; none: a soft dot

  // Starts a new emission (also while playing: a new burst, live particles go on).
  void Play();
  // Ends emission; live particles finish their lives unless clear is set.
  void Stop(bool clear = false);
  // Emits count particles now, within maxParticles.
  void Emit(int count);
  void Clear() { particles_.clear(); }

  // Emitting, or particles still alive.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  // One step of dt seconds; particles born in the current frame start ageing in the next one.
  void Simulate(float dt);

  ShaderKind defaultShader() const override { return ShaderKind::Particle; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  float Random01();

  std::vector<Particle> particles_;
  bool emitting_ = false;
  float time_ = 0.0f;
  float pendingEmission_ = 0.0f;
  std::int64_t playFrame_ = -1;
  std::minstd_rand random_;
  bool seeded_ = false;  // seeded on first use, after the designer had a chance to set `seed`
};

}  // namespace platform
