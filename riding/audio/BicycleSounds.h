#pragma once
// The sounds of a ridden bicycle. It reads the BicycleController on its object every frame and
// fades and pitches its looping sources to match: the tyres rolling (by speed, on road or dirt),
// the freewheel ticking while coasting, the chain while pedalling, the brake, the wind at speed;
// and it plays a landing thud as loud as the bicycle came down hard. Standing still, it is
// silent, and so is a paused ride. Every sound is scaled by the player's effects volume.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "riding/BicycleController.h"
#include "riding/audio/BicycleSoundRules.h"

namespace spokes {

void ReflectFields(FieldVisitor& v, RideSoundTuning& t);

class BicycleSounds : public Behaviour {
  SPOKES_COMPONENT(BicycleSounds)
 public:
  // Looping sources, each with its clip set to loop; any may be left out.
  Ref<AudioSource> roadTyre, dirtTyre, freewheel, pedalling, brake, wind;
  Ref<AudioSource> effects;  // one-shots (the landing)
  std::shared_ptr<AudioClip> landingClip;
  RideSoundTuning tuning;
  float fadeRate = 6;  // volume change per second, so sounds swell and die away without clicks

  Ref<BicycleController> bicycle;  // found on the same object at start

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void Fields(FieldVisitor& v) override;

  RideSoundState ReadState() const;  // the bicycle's state as its sounds see it

 private:
  void Silence();  // every loop at volume 0
  void Fade(AudioSource* source, const LoopSound& target, float gain, float dt);
  void Land(float gain, float dt);

  float fallSpeed_ = 0;  // fastest downward speed of the last moments, m/s
  bool wasAirborne_ = false;
  int lastImpactFrames_ = 0;
  float sinceLanding_ = 1;  // seconds since the last thud
};

}  // namespace spokes
