#pragma once
// What a bicycle sounds like in a given state: the volume and pitch of each of its looping
// sounds, and how loud a landing is. Plain functions of the bicycle's state, so the rules can be
// read and tested without an engine.
namespace spokes {

// The part of the bicycle's state that its sounds follow.
struct RideSoundState {
  float speed = 0;         // m/s, |velocity| of the frame
  float forwardSpeed = 0;  // m/s along the frame's forward axis
  bool onGround = false;
  bool onDirt = false;  // the tyres are on loose ground rather than a hard surface
  float drive = 0;      // the acceleration input: > 0 pedalling, < 0 braking (or reversing)
};

// Tuning of the sounds; set per bicycle template.
struct RideSoundTuning {
  float tyreVolume = 0.55f;
  float tyreFullSpeed = 12;  // m/s at which the tyres roll at full volume
  float freewheelVolume = 0.35f;
  float freewheelSpeed = 5;  // m/s at which the ticking plays at its recorded rate
  float pedalVolume = 0.4f;
  float brakeVolume = 0.4f;
  float brakeFullSpeed = 6;  // m/s at which the brake is at full volume
  float windVolume = 0.45f;
  float windStartSpeed = 4;  // m/s below which there is no wind
  float windFullSpeed = 18;
  float landingVolume = 1;
  float landingFullSpeed = 7;    // downward m/s that lands at full volume
  float landingMinSpeed = 1.5f;  // a softer touch-down makes no thud
};

struct LoopSound {
  float volume = 0;
  float pitch = 1;
  bool operator==(const LoopSound&) const = default;
};

struct RideSoundMix {
  LoopSound road, dirt, freewheel, pedalling, brake, wind;
};

// Below this speed (m/s) the wheels are taken as standing still: nothing rolls or ticks.
inline constexpr float kStillSpeed = 0.3f;

RideSoundMix MixRideSounds(const RideSoundState& state, const RideSoundTuning& tuning);
// The volume of a landing at `fallSpeed` m/s downward; 0 for a touch-down too soft to hear.
float LandingVolume(float fallSpeed, const RideSoundTuning& tuning);

}  // namespace spokes
