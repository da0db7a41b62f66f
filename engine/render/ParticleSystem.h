#pragma once
// A particle effect on an object: one of the game's presets (dust, rain, wind, snow, confetti,
// coinSparkle, mudSplash). It plays when its object becomes active (unless playOnAwake is off)
// and is cleared when the object is deactivated, so switching the object on and off shows and
// hides the effect. Particles advance with game time: a paused game freezes them.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/ParticleEmitter.h"

namespace spokes {

class ParticleSystem : public Component {
  SPOKES_COMPONENT(ParticleSystem)
 public:
  ~ParticleSystem() override;

  std::string preset;  // effect name
  bool playOnAwake = true;

  void Play();
  void Stop();   // stops emitting; particles in the air live out their lives
  void Clear();  // removes the particles in the air
  bool isPlaying() const { return emitter_ && emitter_->isPlaying(); }
  // The running effect (nullptr when the preset is unknown).
  const ParticleEmitter* emitter() const { return emitter_.get(); }

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool Ensure();  // makes the emitter for `preset`; logs each unknown name once

  std::unique_ptr<ParticleEmitter> emitter_;
  std::string emitterPreset_;
  std::string reportedPreset_;  // the unknown name already logged
};

}  // namespace spokes
