#pragma once
// The showroom's turning disc: spins its object about the world's up axis at a steady rate of
// game time, so whatever stands on it (the bicycle on show) turns with it.
#include "engine/core/Component.h"

namespace spokes {

class Turntable : public Behaviour {
  SPOKES_COMPONENT(Turntable)
 public:
  float degreesPerSecond = 18;  // positive turns clockwise seen from above

  void Fields(FieldVisitor& v) override;
  void Update() override;
};

}  // namespace spokes
