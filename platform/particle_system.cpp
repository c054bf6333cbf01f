/*
 * Emits particles into a cone, moves and ages them, and removes those whose lifetime is up.
 * Enabling a system adds it to the list that the stepper walks after LateUpdate, calling Simulate
 * with the frame's time. Simulate advances the live particles first, then adds new ones through
 * Emit, which Play also uses for its burst. Frame numbers kept at birth and at Play hold particles
 * and emission clock back until a later frame.
 */
#include "platform/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/enabled_components.h"
#include "platform/game_object.h"

namespace platform {
namespace {

constexpr float kGravity = 9.81f;

std::int64_t CurrentFrame() {
  return Engine::Current().time().frameCount();
}

class ParticleStepper : public EngineSystem {
 public:
  explicit ParticleStepper(Engine& engine) {
    engine.OnPhase(FramePhase::AfterLateUpdate, [&engine] {
      const float dt = engine.time().deltaTime();
      EnabledComponents<ParticleSystem>::Current().ForEach([dt](const Ref<ParticleSystem>& p) {
        if (p && p->isActiveAndEnabled()) p->Simulate(dt);
      });
    });
  }
};

}  // namespace

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  Engine::Current().Get<ParticleStepper>();
  EnabledComponents<ParticleSystem>::Current().Add(*this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  EnabledComponents<ParticleSystem>::Current().Remove(*this);
  Renderer::OnDisable();
}

float ParticleSystem::Random01() {
  if (!seeded_) {
    random_.seed(seed);
    seeded_ = true;
  }
  return static_cast<float>(random_() - std::minstd_rand::min()) /
         static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
}

void ParticleSystem::Play() {
  emitting_ = true;
  time_ = 0.0f;
  pendingEmission_ = 0.0f;
  // Simulate leaves the emission clock alone during this frame, so time from before Play is not
  // counted.
  playFrame_ = CurrentFrame();
  Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Emit(int count) {
  const Transform& t = transform();
  const Vec3 origin = t.position();
  const Quat rotation = t.rotation();
  const std::int64_t frame = CurrentFrame();
  const float spread = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
  // With 495 of 500 alive, a request for 10 gives 5; at zero or below the loop emits nothing.
  count = std::min(count, maxParticles - particleCount());
  for (int i = 0; i < count; ++i) {
    // A direction within the cone around up, spread evenly over the cap's area.
    const float cosTheta = 1.0f - Random01() * (1.0f - std::cos(spread));
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = Random01() * 2.0f * std::numbers::pi_v<float>;
    const Vec3 dir = rotation * Vec3(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    Particle p;
    p.position = origin + dir * (radius * Random01());
    p.velocity = dir * startSpeed * (1.0f - jitter * Random01());
    p.lifetime = startLifetime;
    p.size = startSize * (1.0f - jitter * Random01());
    p.bornFrame = frame;
    particles_.push_back(p);
  }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  // A lifetime of zero or less counts as fully aged, which also avoids dividing by zero.
  const float t = p.lifetime > 0.0f ? Clamp01(p.age / p.lifetime) : 1.0f;
  return glm::mix(startColor, endColor, t);
}

float ParticleSystem::SizeOf(const Particle& p) const {
  const float t = p.lifetime > 0.0f ? Clamp01(p.age / p.lifetime) : 1.0f;
  return p.size * glm::mix(1.0f, endSizeScale, t);
}

void ParticleSystem::Simulate(float dt) {
  // A NaN step would otherwise stick in ages and positions.
  if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
  const std::int64_t frame = CurrentFrame();
  const Vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
  for (Particle& p : particles_) {
    if (p.bornFrame == frame) continue;
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!emitting_ || playFrame_ == frame) return;
  time_ += dt;
  pendingEmission_ += std::max(rateOverTime, 0.0f) * dt;
  const int stream = static_cast<int>(pendingEmission_);
  // The fraction carries over: 10 per second at dt 0.25 makes 2.5, so 2 go out and 0.5 waits.
  pendingEmission_ -= static_cast<float>(stream);
  Emit(stream);
  if (time_ < duration) return;
  if (!loop || duration <= 0.0f) {
    emitting_ = false;
    return;
  }
  // Keeps the overshoot: 2.3 with duration 1 leaves 0.3, and one burst follows however many
  // periods passed.
  time_ = std::fmod(time_, duration);
  Emit(burstCount);
}

}  // namespace platform
