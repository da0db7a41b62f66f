#pragma once
// A HUD warning that pulses while it is shown: its graphic's alpha and its size swing gently at
// `rate` pulses per second (real time, so a warning still pulses on a paused screen).
#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace spokes {

class HudBlink : public Behaviour {
  SPOKES_COMPONENT(HudBlink)
 public:
  float rate = 1.5f;       // pulses per second
  float minAlpha = 0.35f;  // the graphic's alpha at the dim end of a pulse
  float growth = 0.08f;    // how much larger it gets at the bright end

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Fields(FieldVisitor& v) override;

 private:
  float phase_ = 0;
  Vector3 restScale_{1, 1, 1};
  float restAlpha_ = 1;
};

}  // namespace spokes
