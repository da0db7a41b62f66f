#pragma once
// A turntable: every frame it turns about the vertical axis by the curve's value at the time it
// has run, times `speed` degrees (a per-frame step, so its pace follows the frame rate), and
// stands upright.
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"

namespace spokes {

class Rotator : public Behaviour {
  SPOKES_COMPONENT(Rotator)
 public:
  AnimationCurve curve;  // time -> factor on speed
  float speed = 0;       // degrees per frame at a factor of 1
  float time = 0;        // seconds since it started updating

  void Update() override;
  void Fields(FieldVisitor& v) override;
};

}  // namespace spokes
