/*
 * Each Update samples the bicycle, turns the sample into target volumes and pitches, and moves the
 * looping sources toward them. Landings are handled apart, as one-shots, by comparing this frame's
 * contact state with the one remembered from the frame before. The loops run on real time and the
 * landing logic on game time, so a pause fades the loops while the landing memory stands still.
 */
#include "riding/audio/BicycleSounds.h"

#include <algorithm>

#include "core/SoundManager.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/TerrainCollider.h"

namespace spokes {
namespace {

// A thud closer than this to the last one is the same landing, heard once.
constexpr float kLandingGap = 0.3f;
// How fast the remembered downward speed fades, m/s per second: only the moments just before
// touching down count toward the thud.
constexpr float kFallMemoryDecay = 20;

// The player's effects volume, as the sound manager keeps it; full when there is none.
float EffectsVolume() {
  SoundManager* sound = SoundManager::instance.get();
  return sound && sound->soundsAudioSource ? sound->soundsAudioSource->volume : 1.f;
}

}  // namespace

void ReflectFields(FieldVisitor& v, RideSoundTuning& t) {
  v.Field("tyreVolume", t.tyreVolume);
  v.Field("tyreFullSpeed", t.tyreFullSpeed);
  v.Field("freewheelVolume", t.freewheelVolume);
  v.Field("freewheelSpeed", t.freewheelSpeed);
  v.Field("pedalVolume", t.pedalVolume);
  v.Field("brakeVolume", t.brakeVolume);
  v.Field("brakeFullSpeed", t.brakeFullSpeed);
  v.Field("windVolume", t.windVolume);
  v.Field("windStartSpeed", t.windStartSpeed);
  v.Field("windFullSpeed", t.windFullSpeed);
  v.Field("landingVolume", t.landingVolume);
  v.Field("landingFullSpeed", t.landingFullSpeed);
  v.Field("landingMinSpeed", t.landingMinSpeed);
}

void BicycleSounds::Start() {
  if (!bicycle) bicycle = GetComponent<BicycleController>();
  if (!bicycle)
    Log::Error("BicycleSounds on '{}': no BicycleController to listen to", gameObject()->name);
  Silence();  // until the bicycle moves
}

// Without a bicycle or its rigid body this returns the default state, for which every loop's
// target volume is 0.
RideSoundState BicycleSounds::ReadState() const {
  RideSoundState s;
  if (!bicycle || !bicycle->rb) return s;
  const Vector3 velocity = bicycle->rb->velocity();
  s.speed = glm::length(velocity);
  s.forwardSpeed = glm::dot(velocity, bicycle->transform()->forward());
  s.onGround = !bicycle->isAirborne;
  // Terrain counts as dirt and any other collider as road. A null collider also casts to null, so
  // it reads as road.
  s.onDirt = dynamic_cast<const TerrainCollider*>(bicycle->hit.collider) != nullptr;
  s.drive = bicycle->rawCustomAccelerationAxis;
  return s;
}

void BicycleSounds::Silence() {
  for (AudioSource* loop :
       {roadTyre.get(), dirtTyre.get(), freewheel.get(), pedalling.get(), brake.get(), wind.get()})
    if (loop) loop->volume = 0;
}

// Only the volume is eased; the pitch jumps to its target at once. At the default fadeRate of 6
// and 60 frames per second, the volume moves by at most 0.1 a frame. The gain scales the target,
// so a change of the player's volume setting is eased too.
void BicycleSounds::Fade(AudioSource* source, const LoopSound& target, float gain, float dt) {
  if (!source) return;
  source->volume = Mathf::MoveTowards(source->volume, target.volume * gain, fadeRate * dt);
  source->pitch = target.pitch;
}

void BicycleSounds::Land(float gain, float dt) {
  sinceLanding_ += dt;
  const int impactFrames = bicycle->impactFrames;
  // A landing can show as impactFrames rising from 0 or as the airborne flag clearing, perhaps on
  // different frames. Both are taken as edges against the previous frame, and kLandingGap merges
  // them into one thud.
  const bool impact = impactFrames > 0 && lastImpactFrames_ == 0;
  const bool touchDown = wasAirborne_ && !bicycle->isAirborne;
  lastImpactFrames_ = impactFrames;
  wasAirborne_ = bicycle->isAirborne;
  if ((impact || touchDown) && sinceLanding_ >= kLandingGap && effects && landingClip) {
    const float volume = LandingVolume(fallSpeed_, tuning);
    // A touch-down too soft to sound leaves the timer and the remembered speed alone, so a harder
    // impact right after it can still be heard.
    if (volume > 0) {
      effects->PlayOneShot(landingClip, volume * gain);
      sinceLanding_ = 0;
      fallSpeed_ = 0;
    }
  }
  // Sampled after the landing check on purpose: by the frame of contact the ground may already
  // have stopped the fall, so the thud must use the speed remembered from before. The memory fades
  // by 20 m/s per second, so a fall of 7 still counts as 5 a tenth of a second later.
  const float down = bicycle->rb ? std::max(0.f, -bicycle->rb->velocity().y) : 0.f;
  fallSpeed_ = std::max(down, fallSpeed_ - kFallMemoryDecay * dt);
}

void BicycleSounds::Update() {
  if (!bicycle) return;
  // A paused ride (time scale 0) falls silent: its sounds fade out in real time and stay out.
  const bool paused = Time::timeScale() <= 0;
  // Scaled time stands still during a pause, and a fade driven by it would never finish.
  const float dt = Time::unscaledDeltaTime();
  const float gain = EffectsVolume();
  const RideSoundMix mix = paused ? RideSoundMix{} : MixRideSounds(ReadState(), tuning);
  Fade(roadTyre.get(), mix.road, gain, dt);
  Fade(dirtTyre.get(), mix.dirt, gain, dt);
  Fade(freewheel.get(), mix.freewheel, gain, dt);
  Fade(pedalling.get(), mix.pedalling, gain, dt);
  Fade(brake.get(), mix.brake, gain, dt);
  Fade(wind.get(), mix.wind, gain, dt);
  if (!paused) Land(gain, Time::deltaTime());
}

void BicycleSounds::OnDisable() {
  // Update no longer runs to fade the loops, so they are cut to 0 at once.
  Silence();
}

void BicycleSounds::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("roadTyre", roadTyre);
  v.Field("dirtTyre", dirtTyre);
  v.Field("freewheel", freewheel);
  v.Field("pedalling", pedalling);
  v.Field("brake", brake);
  v.Field("wind", wind);
  v.Field("effects", effects);
  v.Field("landingClip", landingClip);
  v.Field("tuning", tuning);
  v.Field("fadeRate", fadeRate);
  v.Field("bicycle", bicycle);
}

SPOKES_REGISTER_COMPONENT(BicycleSounds);

}  // namespace spokes
