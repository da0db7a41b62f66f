/*
 * Runs one particle effect from a private copy of its settings. Play only arms flags; Simulate
 * then fast-forwards once if a prewarm is pending and hands the time to Step, which ages, moves
 * and removes particles before Emit adds new ones at the given pose. Random values come from one
 * generator state, so changing the order of draws changes what a seed produces. SizeOf and ColorOf
 * store nothing: they work out a particle's look from its age when asked.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace spokes {

namespace {

// Built once, on first use. Each block starts from p = {} so that no setting leaks in from the
// effect before it. A cap below rate times lifetime would cut emission: snow makes 160 a second
// living 6 s on average, about 960 at once under its cap of 1000.
const std::map<std::string, ParticlePreset>& Presets() {
  static const std::map<std::string, ParticlePreset> presets = [] {
    std::map<std::string, ParticlePreset> m;
    ParticlePreset p;

    p = {};
    p.name = "dust";  // slow tan puffs drifting over dry tracks
    p.prewarm = true;
    p.rate = 14, p.lifetimeMin = 2, p.lifetimeMax = 3.5f;
    p.emitBox = {8, 0.3f, 8}, p.emitOffset = {0, 0.4f, 0};
    p.velocity = {0.8f, 0.25f, 0}, p.velocityRandom = {0.4f, 0.15f, 0.4f};
    p.sizeStart = 0.8f, p.sizeEnd = 2.4f, p.sizeRandom = 0.3f;
    p.colors = {{0.78f, 0.68f, 0.52f, 0.45f}, {0.7f, 0.6f, 0.45f, 0.4f}};
    p.fadeIn = 0.25f, p.fadeOut = 0.5f, p.maxParticles = 120;
    m[p.name] = p;

    p = {};
    p.name = "rain";  // fast streaks falling from a sheet above the emitter
    p.prewarm = true;
    p.rate = 520, p.lifetimeMin = 0.9f, p.lifetimeMax = 1.1f;
    p.emitBox = {16, 0.5f, 16}, p.emitOffset = {0, 12, 0};
    p.velocity = {1.0f, -13, 0}, p.velocityRandom = {0.3f, 1.0f, 0.3f};
    p.sizeStart = p.sizeEnd = 0.035f, p.stretch = 0.055f;
    p.colors = {{0.78f, 0.82f, 0.9f, 0.7f}};
    p.fadeIn = 0.05f, p.fadeOut = 0.1f, p.shape = ParticleShape::Streak, p.maxParticles = 800;
    m[p.name] = p;

    p = {};
    p.name = "wind";  // long faint streaks blowing across the track
    p.prewarm = true;
    p.rate = 30, p.lifetimeMin = 1.2f, p.lifetimeMax = 2;
    p.emitBox = {14, 3, 14}, p.emitOffset = {-6, 2, 0};
    p.velocity = {10, 0, 0}, p.velocityRandom = {1.5f, 0.3f, 1};
    p.sizeStart = p.sizeEnd = 0.04f, p.stretch = 0.3f;
    p.colors = {{1, 1, 1, 0.28f}};
    p.fadeIn = 0.3f, p.fadeOut = 0.4f, p.shape = ParticleShape::Streak, p.maxParticles = 100;
    m[p.name] = p;

    p = {};
    p.name = "snow";  // flakes drifting down around the emitter
    p.prewarm = true;
    p.rate = 160, p.lifetimeMin = 5, p.lifetimeMax = 7;
    p.emitBox = {16, 0.5f, 16}, p.emitOffset = {0, 8, 0};
    p.velocity = {0.3f, -1.3f, 0}, p.velocityRandom = {0.5f, 0.25f, 0.5f};
    p.sizeStart = p.sizeEnd = 0.14f, p.sizeRandom = 0.3f;
    p.colors = {{1, 1, 1, 0.9f}};
    p.fadeIn = 0.1f, p.fadeOut = 0.15f, p.maxParticles = 1000;
    m[p.name] = p;

    p = {};
    p.name = "confetti";  // one celebratory burst of spinning paper
    p.burst = 150, p.looping = false, p.duration = 0.1f;
    p.lifetimeMin = 2.5f, p.lifetimeMax = 3.5f, p.emitSphere = 0.3f;
    p.velocity = {0, 7, 0}, p.velocityRandom = {4, 2, 4}, p.gravity = {0, -6, 0}, p.drag = 1.2f;
    p.sizeStart = p.sizeEnd = 0.12f;
    p.colors = {{0.95f, 0.25f, 0.3f, 1},
                {1, 0.85f, 0.2f, 1},
                {0.3f, 0.8f, 0.35f, 1},
                {0.25f, 0.55f, 0.95f, 1},
                {0.95f, 0.45f, 0.8f, 1}};
    p.fadeIn = 0, p.fadeOut = 0.2f, p.shape = ParticleShape::Square, p.spin = 360;
    p.maxParticles = 200;
    m[p.name] = p;

    p = {};
    p.name = "coinSparkle";  // a quick golden twinkle where a coin was picked up
    p.burst = 20, p.looping = false, p.duration = 0.05f;
    p.lifetimeMin = 0.4f, p.lifetimeMax = 0.8f, p.emitSphere = 0.4f;
    p.velocity = {0, 1.5f, 0}, p.velocityRandom = {2, 2, 2}, p.drag = 2;
    p.sizeStart = 0.3f, p.sizeEnd = 0;
    p.colors = {{1, 0.86f, 0.25f, 1}, {1, 0.95f, 0.6f, 1}};
    p.fadeIn = 0, p.fadeOut = 0.3f, p.shape = ParticleShape::Sparkle, p.spin = 180;
    p.maxParticles = 40;
    m[p.name] = p;

    p = {};
    p.name = "mudSplash";  // brown clods flung back from a wheel while it is in mud
    p.rate = 30, p.lifetimeMin = 0.5f, p.lifetimeMax = 0.9f, p.emitSphere = 0.2f;
    p.velocity = {0, 3, -1.5f}, p.velocityRandom = {1.5f, 1, 1}, p.localVelocity = true;
    p.gravity = {0, -9.81f, 0};
    p.sizeStart = 0.14f, p.sizeEnd = 0.07f, p.sizeRandom = 0.3f;
    p.colors = {{0.36f, 0.26f, 0.16f, 0.95f}, {0.28f, 0.2f, 0.12f, 0.95f}};
    p.fadeIn = 0, p.fadeOut = 0.2f, p.maxParticles = 60;
    m[p.name] = p;

    p = {};
    p.name = "nitroBurst";  // a short blue-white jet streaming back from a nitro pickup
    // At full density the burst gives 30 and the stream 90 * 0.6 = 54, so the 84 in all fit under
    // the cap of 90.
    p.burst = 30, p.rate = 90, p.looping = false, p.duration = 0.6f;
    p.lifetimeMin = 0.25f, p.lifetimeMax = 0.5f, p.emitSphere = 0.12f;
    p.velocity = {0, 0.4f, -6}, p.velocityRandom = {0.6f, 0.4f, 1.2f}, p.localVelocity = true;
    p.drag = 1.5f, p.sizeStart = 0.28f, p.sizeEnd = 0.04f, p.sizeRandom = 0.25f;
    p.colors = {{0.55f, 0.85f, 1, 0.95f}, {0.3f, 0.55f, 1, 0.9f}, {0.95f, 0.98f, 1, 1}};
    p.fadeIn = 0, p.fadeOut = 0.4f, p.stretch = 0.03f, p.maxParticles = 90;
    m[p.name] = p;
    return m;
  }();
  return presets;
}

}  // namespace

// The pointer leads into the static table, so it outlives any emitter made from it; an unknown
// name gives nullptr.
const ParticlePreset* ParticleEmitter::FindPreset(const std::string& name) {
  auto it = Presets().find(name);
  return it == Presets().end() ? nullptr : &it->second;
}

std::vector<std::string> ParticleEmitter::PresetNames() {
  std::vector<std::string> names;
  for (const auto& [name, preset] : Presets()) names.push_back(name);
  return names;
}

// A zero seed would hold the xorshift state at zero for good, so it becomes 1. The repairs to the
// copied preset protect later arithmetic: Emit takes a remainder by the number of colours, and
// SizeOf and ColorOf divide by the lifetime.
ParticleEmitter::ParticleEmitter(ParticlePreset preset, uint32_t seed)
    : preset_(std::move(preset)), rng_(seed ? seed : 1) {
  if (preset_.colors.empty()) preset_.colors = {Color::White()};
  preset_.lifetimeMin = std::max(preset_.lifetimeMin, 0.01f);
  preset_.lifetimeMax = std::max(preset_.lifetimeMax, preset_.lifetimeMin);
}

float ParticleEmitter::Random01() {
  // xorshift32: cheap, and runs repeat exactly for a given seed.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The low 24 bits fit a float exactly. Both 0 and 1 can come out, which matters when the result
  // is scaled to an index.
  return static_cast<float>(rng_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float ParticleEmitter::RandomRange(float halfWidth) {
  return (Random01() * 2 - 1) * halfWidth;
}

// Has no pose to emit from, so the burst waits for the next Step. Particles from an earlier run
// stay in the air.
void ParticleEmitter::Play() {
  playing_ = true;
  burstPending_ = preset_.burst > 0;
  prewarmPending_ = preset_.prewarm && preset_.looping;
  playTime_ = 0;
  emitCarry_ = 0;
}

void ParticleEmitter::Stop(bool clear) {
  playing_ = false;
  burstPending_ = false;
  prewarmPending_ = false;
  if (clear) particles_.clear();
}

void ParticleEmitter::Emit(int count, const Matrix4x4& toWorld) {
  glm::mat3 axes(toWorld);
  Vector3 origin(toWorld[3]);
  for (int i = 0; i < count; ++i) {
    Vector3 local = preset_.emitOffset;
    if (preset_.emitBox != Vector3(0)) {
      local += Vector3(RandomRange(preset_.emitBox.x), RandomRange(preset_.emitBox.y),
                       RandomRange(preset_.emitBox.z));
    } else if (preset_.emitSphere > 0) {
      Vector3 d;
      // Draws points in a cube until one lands in the unit ball, which fills the volume evenly;
      // about half the tries succeed.
      do {
        d = Vector3(RandomRange(1), RandomRange(1), RandomRange(1));
      } while (glm::dot(d, d) > 1);
      local += d * preset_.emitSphere;
    }
    Vector3 v = preset_.velocity + Vector3(RandomRange(preset_.velocityRandom.x),
                                           RandomRange(preset_.velocityRandom.y),
                                           RandomRange(preset_.velocityRandom.z));
    Particle p;
    // Emission volumes keep their size whatever the emitter's scale; only its turn counts.
    glm::mat3 turn(glm::normalize(axes[0]), glm::normalize(axes[1]), glm::normalize(axes[2]));
    p.position = origin + turn * local;
    p.velocity = preset_.localVelocity ? turn * v : v;
    // A draw of exactly 1 gives an index equal to the number of colours; the remainder wraps it to
    // the first.
    p.color = preset_.colors[static_cast<size_t>(Random01() * preset_.colors.size()) %
                             preset_.colors.size()];
    p.lifetime = preset_.lifetimeMin + Random01() * (preset_.lifetimeMax - preset_.lifetimeMin);
    p.size = 1 + RandomRange(preset_.sizeRandom);
    p.rotation = Random01() * 360;
    p.spin = RandomRange(preset_.spin);
    particles_.push_back(p);
  }
}

void ParticleEmitter::Simulate(float dt, const Matrix4x4& toWorld, float density) {
  if (prewarmPending_) {
    // Rain that starts with the level is already falling everywhere, not just leaving the clouds.
    prewarmPending_ = false;
    // The steps cover the longest lifetime, about 70 of them for snow's 7 s, and all emit from the
    // current pose.
    constexpr float kPrewarmStep = 0.1f;
    for (float t = 0; t < preset_.lifetimeMax; t += kPrewarmStep)
      Step(kPrewarmStep, toWorld, density);
  }
  Step(dt, toWorld, density);
}

void ParticleEmitter::Step(float dt, const Matrix4x4& toWorld, float density) {
  if (dt < 0) dt = 0;
  // Age and move what is in the air.
  float keep = std::max(0.0f, 1 - preset_.drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so a step moves at its new speed. keep stops at 0 because
    // a long step would otherwise reverse the motion: drag 2 over 0.6 s would give -0.2.
    p.velocity = (p.velocity + preset_.gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  // The dead go before room is counted, so their places can be refilled in this step. New
  // particles come after the move and first age in the next step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!playing_) return;
  density = std::max(density, 0.0f);
  // A cap of 40 at density 0.5 leaves 20. If density drops while more are in the air, room is 0
  // and the surplus lives out its time.
  int cap = static_cast<int>(std::ceil(preset_.maxParticles * density));
  int room = std::max(0, cap - static_cast<int>(particles_.size()));
  if (burstPending_) {
    burstPending_ = false;
    int burst =
        density > 0 ? std::max(1, static_cast<int>(std::lround(preset_.burst * density))) : 0;
    int n = std::min(burst, room);
    Emit(n, toWorld);
    room -= n;
  }
  bool emitting = preset_.looping || playTime_ < preset_.duration;
  if (emitting && preset_.rate > 0) {
    float span = dt;
    // The last step of a one-off effect counts just the time left: 0.55 s into a duration of 0.6
    // s, a step of 0.1 s emits for 0.05 s.
    if (!preset_.looping) span = std::min(dt, preset_.duration - playTime_);
    emitCarry_ += preset_.rate * density * span;
    // Whole particles are emitted and the fraction waits. At 14 a second and 60 steps a second
    // each step adds 0.23, so the fifth emits one and keeps about 0.17. Particles that find no
    // room are dropped, not owed, so a full effect does not burst later.
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= n;
    Emit(std::min(n, room), toWorld);
  }
  playTime_ += dt;
  if (!preset_.looping && playTime_ >= preset_.duration) playing_ = false;
}

// Dust halfway through its life is midway between 0.8 and 2.4, so 1.6 times the particle's own
// factor.
float ParticleEmitter::SizeOf(const Particle& p) const {
  float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return (preset_.sizeStart + (preset_.sizeEnd - preset_.sizeStart) * t) * p.size;
}

// The lower of the two ramps wins where they overlap. Dust, with fades of 0.25 and 0.5, has half
// its alpha at t = 0.125 and again at t = 0.75.
Color ParticleEmitter::ColorOf(const Particle& p) const {
  float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  float fade = 1;
  if (preset_.fadeIn > 0 && t < preset_.fadeIn) fade = t / preset_.fadeIn;
  if (preset_.fadeOut > 0 && t > 1 - preset_.fadeOut)
    fade = std::min(fade, (1 - t) / preset_.fadeOut);
  Color c = p.color;
  c.a *= fade;
  return c;
}

}  // namespace spokes
