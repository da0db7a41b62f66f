#pragma once
// Particle effects simulated on the CPU: weather (dust, rain, wind, snow) and one-off effects
// (confetti, coin sparkle, mud splash). Particles live in world space, so an emitter that moves
// leaves its particles behind. Emission scales with the quality preset's particle density.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"

namespace spokes {

enum class ParticleShape { SoftDisc, Square, Streak, Sparkle };

struct ParticlePreset {
  std::string name;
  float rate = 0;        // particles per second while emitting
  int burst = 0;         // particles emitted at once by Play()
  bool looping = true;   // emit until Stop(); otherwise for `duration` seconds
  bool prewarm = false;  // starts as if it had been running a whole lifetime (weather)
  float duration = 0;
  float lifetimeMin = 1, lifetimeMax = 1;
  Vector3 emitOffset{0, 0, 0};      // centre of the emission volume, emitter's axes
  Vector3 emitBox{0, 0, 0};         // half-size of the emission box, emitter's axes
  float emitSphere = 0;             // radius of an emission ball (used when emitBox is zero)
  Vector3 velocity{0, 0, 0};        // start velocity (emitter's axes when localVelocity)
  Vector3 velocityRandom{0, 0, 0};  // +- this much per axis
  bool localVelocity = false;       // velocity turns with the emitter (sprays), else world axes
  Vector3 gravity{0, 0, 0};         // world acceleration, m/s^2
  float drag = 0;                   // fraction of velocity lost per second
  float sizeStart = 0.1f, sizeEnd = 0.1f;
  float sizeRandom = 0;                       // +- fraction of the size
  std::vector<Color> colors{Color::White()};  // each particle takes one at random
  float fadeIn = 0, fadeOut = 0.3f;           // fractions of the lifetime
  ParticleShape shape = ParticleShape::SoftDisc;
  float stretch = 0;  // streak length per m/s of speed
  float spin = 0;     // +- degrees per second (confetti)
  int maxParticles = 100;
};

struct Particle {
  Vector3 position{0, 0, 0};
  Vector3 velocity{0, 0, 0};
  Color color{};
  float age = 0, lifetime = 1;
  float size = 1;                // multiplier of the preset's size curve
  float rotation = 0, spin = 0;  // degrees
};

class ParticleEmitter {
 public:
  explicit ParticleEmitter(ParticlePreset preset, uint32_t seed = 1);

  // The built-in effects by name: dust, rain, wind, snow, confetti, coinSparkle, mudSplash,
  // nitroBurst.
  static const ParticlePreset* FindPreset(const std::string& name);
  static std::vector<std::string> PresetNames();

  // Starts emitting (and fires the burst). Playing again restarts a one-off effect.
  void Play();
  // Stops emitting; particles in the air live out their lifetimes. clear also removes them.
  void Stop(bool clear = false);
  bool isPlaying() const { return playing_; }
  bool isAlive() const { return playing_ || !particles_.empty(); }

  // Advances dt seconds: ages and moves particles, emits new ones from the emitter's pose.
  // density multiplies the emission (quality preset); 0 emits nothing.
  void Simulate(float dt, const Matrix4x4& emitterToWorld, float density);

  const std::vector<Particle>& particles() const { return particles_; }
  const ParticlePreset& preset() const { return preset_; }
  // Size and colour of a particle now (with its fade), as drawn.
  float SizeOf(const Particle& p) const;
  Color ColorOf(const Particle& p) const;

 private:
  float Random01();
  float RandomRange(float halfWidth);  // -halfWidth..halfWidth
  void Emit(int count, const Matrix4x4& emitterToWorld);
  void Step(float dt, const Matrix4x4& emitterToWorld, float density);

  ParticlePreset preset_;
  std::vector<Particle> particles_;
  uint32_t rng_;
  bool playing_ = false;
  bool burstPending_ = false;
  bool prewarmPending_ = false;
  float playTime_ = 0;   // seconds since Play()
  float emitCarry_ = 0;  // fractional particles owed to the next step
};

}  // namespace spokes
