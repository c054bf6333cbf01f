/*
 * Steps a particle system through an engine and checks how many particles live, how they age and
 * where they fly. Play() emits the burst at once, outside the frame loop, and the steps after it
 * age the particles and emit further ones. Tests therefore set their values before Play() and
 * count frames from there.
 */
#include "platform/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine.h"

namespace platform {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  ParticleSystemTest() {
    dust.burstCount = 8;
    dust.duration = 0.1f;
  }
  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i)
      engine.Step(dt);
  }

  Engine engine;
  GameObject& feet = engine.scene().Create("Feet");
  ParticleSystem& dust = feet.AddComponent<ParticleSystem>();
};

TEST_F(ParticleSystemTest, BurstLivesExactlyItsLifetime) {
  struct Case {
    float lifetime;
    double dt;
  };
  const Case cases[] = {{0.5f, 1.0 / 60.0}, {1.0f, 1.0 / 30.0}, {0.3f, 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "lifetime " << c.lifetime << " dt " << c.dt);
    dust.startLifetime = c.lifetime;
    dust.Play();
    EXPECT_EQ(dust.particleCount(), 8) << "visible at once";
    // For 0.5 s at 1/60 this is 30 frames: all eight must be alive after 29 and gone after 31.
    // Frame 30 falls right on the lifetime, where rounding of the summed time could decide, and is
    // not checked.
    const int frames = static_cast<int>(std::lround(c.lifetime / c.dt));
    Frames(frames - 1, c.dt);
    EXPECT_EQ(dust.particleCount(), 8);
    EXPECT_TRUE(dust.isPlaying());
    EXPECT_FALSE(dust.isEmitting()) << "the 0.1 s emission is over";
    Frames(2, c.dt);
    EXPECT_EQ(dust.particleCount(), 0);
    EXPECT_FALSE(dust.isPlaying());
  }
}

TEST_F(ParticleSystemTest, PlayDuringAFrameStartsAgeingInTheNext) {
  class Stepper : public Component {
   public:
    ParticleSystem* effect = nullptr;
    void Update() override {
      // Starts the effect from within a frame that is already running; the age checked after it
      // must still be zero.
      if (++frames == 1) effect->Play();
    }
    int frames = 0;
  };
  dust.startLifetime = 0.5f;
  feet.AddComponent<Stepper>().effect = &dust;
  Frames(1);
  ASSERT_EQ(dust.particleCount(), 8);
  EXPECT_FLOAT_EQ(dust.particles()[0].age, 0.0f);
  // The starting frame does not count, so these make 29/60 s, just short of the lifetime, and two
  // more pass it.
  Frames(29);
  EXPECT_EQ(dust.particleCount(), 8);
  Frames(2);
  EXPECT_EQ(dust.particleCount(), 0);
}

TEST_F(ParticleSystemTest, LoopRepeatsTheBurstUntilStopped) {
  dust.loop = true;
  dust.duration = 0.5f;
  dust.startLifetime = 2.0f;
  dust.Play();
  Frames(61);  // bursts at 0, 0.5, 1.0
  EXPECT_EQ(dust.particleCount(), 24);
  dust.Stop();
  EXPECT_TRUE(dust.isPlaying()) << "stopped emitting, particles still alive";
  // The youngest particles left at about 1.0 s and live for 2 s; these frames end just past 3 s.
  Frames(120);
  EXPECT_EQ(dust.particleCount(), 0);
  EXPECT_FALSE(dust.isPlaying());

  dust.Play();
  dust.Stop(true);
  EXPECT_EQ(dust.particleCount(), 0);
  EXPECT_FALSE(dust.isPlaying());
}

TEST_F(ParticleSystemTest, StreamFollowsTheRateAndTheCapHolds) {
  dust.burstCount = 0;
  dust.rateOverTime = 30.0f;
  dust.duration = 1.0f;
  dust.startLifetime = 5.0f;
  dust.Play();
  // 30 per second for one second, give or take one at the last frame. The lifetime of 5 s means
  // that none has died yet.
  Frames(60);
  EXPECT_NEAR(dust.particleCount(), 30, 1);
  dust.maxParticles = 10;
  dust.Clear();
  dust.Emit(25);
  EXPECT_EQ(dust.particleCount(), 10);
}

TEST_F(ParticleSystemTest, ParticlesLeaveWithinTheConeAroundTheObjectsUp) {
  feet.transform().SetPositionAndRotation({2, 0, 1}, EulerDegrees({90, 0, 0}));  // up turns to +z
  dust.spreadAngle = 20.0f;
  dust.burstCount = 200;
  // Without jitter each particle leaves at exactly startSpeed, as the length check below needs.
  dust.jitter = 0.0f;
  dust.Play();
  const Vec3 up = feet.transform().up();
  for (const Particle& p : dust.particles()) {
    EXPECT_GE(glm::dot(glm::normalize(p.velocity), up), std::cos(glm::radians(20.0f)) - 1e-5f);
    EXPECT_NEAR(glm::length(p.velocity), dust.startSpeed, 1e-4f);
    EXPECT_EQ(p.position, Vec3(2, 0, 1));
  }
  // World space: moving the emitter leaves flying particles where they are.
  const Vec3 before = dust.particles()[0].position;
  // The emitter jumps 48 units in x, so a particle that went along would fail the distance check
  // by far.
  feet.transform().SetPosition({50, 0, 0});
  Frames(1);
  EXPECT_LT(glm::distance(dust.particles()[0].position, before), 1.0f);
}

TEST_F(ParticleSystemTest, ColourAndSizeMoveFromStartToEnd) {
  dust.startColor = Color(1, 0, 0, 1);
  dust.endColor = Color(0, 0, 1, 0);
  dust.endSizeScale = 3.0f;
  dust.jitter = 0.0f;
  dust.startLifetime = 1.0f;
  dust.Play();
  // Half of the 1 s lifetime: the colour is midway, and the size scale is midway between 1 and 3,
  // hence 2.
  Frames(30);
  const Particle& p = dust.particles()[0];
  EXPECT_NEAR(dust.ColorOf(p).r, 0.5f, 1e-3f);
  EXPECT_NEAR(dust.ColorOf(p).a, 0.5f, 1e-3f);
  EXPECT_NEAR(dust.SizeOf(p), dust.startSize * 2.0f, 1e-3f);
}

TEST_F(ParticleSystemTest, InactiveEffectIsFrozen) {
  dust.startLifetime = 0.2f;
  dust.Play();
  feet.SetActive(false);
  // One second is five times the lifetime, so a burst that still aged would be gone.
  Frames(60);
  feet.SetActive(true);
  EXPECT_EQ(dust.particleCount(), 8);
}

}  // namespace
}  // namespace platform
