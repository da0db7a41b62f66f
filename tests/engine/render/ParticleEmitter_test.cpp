/*
 * Drives particle emitters by hand, with no scene or renderer, and checks what their presets do
 * over time. Make() builds an emitter from a named preset, Advance() feeds it steps of 1/60 s with
 * a pose and a density, and the tests then read the live particles. Play() has to come before
 * anything is emitted. Stop() lets the particles in the air age out unless it is told to clear
 * them.
 */
#include "engine/render/ParticleEmitter.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace spokes {
namespace {

const Matrix4x4 kIdentity(1);

ParticleEmitter Make(const char* preset) {
  const ParticlePreset* p = ParticleEmitter::FindPreset(preset);
  EXPECT_NE(p, nullptr) << preset;
  // An unknown name fails the test but still yields an emitter with a default preset, so nothing
  // dereferences null.
  return ParticleEmitter(p ? *p : ParticlePreset{});
}

void Advance(ParticleEmitter& e, float seconds, float density = 1,
             const Matrix4x4& pose = kIdentity) {
  // The small margin keeps rounding in the summed time from adding a step: 0.5 s is 30 steps, even
  // if t ends up a hair under 0.5 after the last one.
  for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60) e.Simulate(1.0f / 60, pose, density);
}

TEST(ParticleEmitter, EveryGameEffectExistsAndEmitsWhenPlayed) {
  for (const char* name :
       {"dust", "rain", "wind", "snow", "confetti", "coinSparkle", "mudSplash", "nitroBurst"}) {
    SCOPED_TRACE(name);
    ParticleEmitter e = Make(name);
    Advance(e, 0.5f);
    EXPECT_TRUE(e.particles().empty()) << "nothing before Play()";
    e.Play();
    Advance(e, 0.5f);
    EXPECT_FALSE(e.particles().empty());
    EXPECT_LE(static_cast<int>(e.particles().size()), e.preset().maxParticles);
  }
  EXPECT_EQ(ParticleEmitter::FindPreset("fireworks"), nullptr);
}

TEST(ParticleEmitter, StopEndsEmissionAndParticlesLiveOutTheirLives) {
  ParticleEmitter e = Make("snow");
  e.Play();
  Advance(e, 1);
  size_t before = e.particles().size();
  e.Stop();
  EXPECT_FALSE(e.isPlaying());
  Advance(e, 0.5f);
  // Below before + 1 means at most as many as before; flakes may have died in that half second.
  EXPECT_LT(e.particles().size(), before + 1) << "no new flakes after Stop";
  EXPECT_FALSE(e.particles().empty()) << "flakes in the air keep falling";
  // The longest life plus a margin outlasts even a flake born in the last step before Stop().
  Advance(e, e.preset().lifetimeMax + 0.1f);
  EXPECT_TRUE(e.particles().empty());
  EXPECT_FALSE(e.isAlive());

  e.Play();
  Advance(e, 0.5f);
  e.Stop(true);
  EXPECT_TRUE(e.particles().empty()) << "Stop(clear) removes them at once";
}

TEST(ParticleEmitter, OneOffBurstsFinishOnTheirOwnAndReplay) {
  ParticleEmitter e = Make("confetti");
  e.Play();
  e.Simulate(1.0f / 60, kIdentity, 1);
  EXPECT_EQ(e.particles().size(), 150u);
  Advance(e, 0.5f);
  EXPECT_FALSE(e.isPlaying());
  EXPECT_EQ(e.particles().size(), 150u) << "no second burst";
  e.Play();
  e.Simulate(1.0f / 60, kIdentity, 1);
  // The 150 still in the air and another 150 would make 300; the cap holds them at 200.
  EXPECT_EQ(e.particles().size(), 200u) << "a replay adds a burst up to the cap";
}

TEST(ParticleEmitter, WeatherStartsAlreadyFalling) {
  // Snow lives 5 to 7 s falling at about 1.3 m/s from 8 m up: without a warm start the first
  // flakes would need seconds to reach the rider. Started warm, some are low already.
  ParticleEmitter e = Make("snow");
  e.Play();
  e.Simulate(1.0f / 60, kIdentity, 1);
  float lowest = 1e9f;
  for (const Particle& p : e.particles()) lowest = std::min(lowest, p.position.y);
  EXPECT_GT(e.particles().size(), 500u);
  // Falling from 8 m to 2 m at 1.3 m/s takes about 4.6 s, so a flake this low after a single step
  // must have been aged beforehand. With no flakes at all, lowest would still be 1e9 and fail.
  EXPECT_LT(lowest, 2.0f);
  ParticleEmitter burst = Make("confetti");  // one-off effects start from nothing
  burst.Play();
  burst.Simulate(1.0f / 60, kIdentity, 1);
  for (const Particle& p : burst.particles()) EXPECT_LT(p.age, 0.1f);
}

TEST(ParticleEmitter, QualityDensityScalesEmission) {
  struct Case {
    float density;
    // Inclusive bounds on the live count. At density 0.35, 520 x 0.35 = 182 drops a second living
    // about 1 s settle near 182, below the cap of 800 x 0.35 = 280.
    size_t low, high;
  };
  // Rain at 520/s living about 1 s (started warm), capped at 800 * density.
  for (const Case& c : {Case{1, 480, 600}, Case{0.35f, 160, 210}, Case{0, 0, 0}}) {
    ParticleEmitter e = Make("rain");
    e.Play();
    Advance(e, 0.5f, c.density);
    EXPECT_GE(e.particles().size(), c.low) << "density " << c.density;
    EXPECT_LE(e.particles().size(), c.high) << "density " << c.density;
  }
}

TEST(ParticleEmitter, ParticlesStayInTheWorldWhenTheEmitterMoves) {
  ParticleEmitter e = Make("mudSplash");
  e.Play();
  Advance(e, 0.1f);
  ASSERT_FALSE(e.particles().empty());
  Vector3 first = e.particles().front().position;
  // The bicycle rides 50 m on; the first clod keeps flying from where it was thrown.
  Matrix4x4 far = glm::translate(kIdentity, Vector3(0, 0, 50));
  e.Simulate(1.0f / 60, far, 1);
  // A clod tied to the emitter would have jumped about 50 m with it.
  EXPECT_LT(glm::distance(e.particles().front().position, first), 1.0f);
  Advance(e, 0.1f, 1, far);
  // Reading the newest from the back counts on new particles being appended behind the older ones.
  EXPECT_GT(e.particles().back().position.z, 45) << "new ones come from the emitter's new place";
}

TEST(ParticleEmitter, SprayTurnsWithTheEmitterAndRainDoesNot) {
  // Turned half way round, the mud sprays toward +z instead of -z; rain still falls straight down.
  Matrix4x4 turned = glm::rotate(kIdentity, glm::radians(180.0f), Vector3(0, 1, 0));
  ParticleEmitter mud = Make("mudSplash");
  mud.Play();
  mud.Simulate(0.1f, turned, 1);
  ParticleEmitter rain = Make("rain");
  rain.Play();
  rain.Simulate(0.1f, turned, 1);
  // The means below divide by these counts, so neither may be zero.
  ASSERT_FALSE(mud.particles().empty());
  ASSERT_FALSE(rain.particles().empty());
  float mudZ = 0, rainX = 0;
  for (const Particle& p : mud.particles()) mudZ += p.velocity.z;
  for (const Particle& p : rain.particles()) rainX += p.velocity.x;
  EXPECT_GT(mudZ / mud.particles().size(), 0.5f);
  // A half turn about y flips the sign of x, so a slant that turned with the emitter would give a
  // negative mean.
  EXPECT_GT(rainX / rain.particles().size(), 0.5f) << "rain keeps its world-space slant";
}

TEST(ParticleEmitter, FadesInAndOutOverItsLife) {
  ParticlePreset p;
  p.fadeIn = 0.2f, p.fadeOut = 0.5f, p.sizeStart = 1, p.sizeEnd = 3;
  ParticleEmitter e(p);
  Particle q;
  q.lifetime = 1, q.color = Color(1, 1, 1, 0.8f);
  struct Case {
    float age, alpha, size;
  };
  // Alpha rises over the first 0.2 and falls over the last 0.5 of a life of 1, while size grows
  // evenly from 1 to 3. At age 0.1 that is 0.8 x 0.1 / 0.2 = 0.4 and 1 + 2 x 0.1 = 1.2; at 0.75 it
  // is 0.8 x 0.25 / 0.5 = 0.4 and 2.5.
  for (const Case& c : {Case{0, 0, 1}, Case{0.1f, 0.4f, 1.2f}, Case{0.4f, 0.8f, 1.8f},
                        Case{0.75f, 0.4f, 2.5f}, Case{1, 0, 3}}) {
    q.age = c.age;
    EXPECT_NEAR(e.ColorOf(q).a, c.alpha, 1e-5f) << "age " << c.age;
    EXPECT_NEAR(e.SizeOf(q), c.size, 1e-5f) << "age " << c.age;
  }
}

}  // namespace
}  // namespace spokes
