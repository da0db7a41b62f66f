#pragma once
// Spins its element about its own z axis by rotationSpeed degrees every frame (a loading spinner;
// per frame, not per second).
#include "engine/core/Component.h"

namespace spokes {

class RotatingUI : public Behaviour {
  SPOKES_COMPONENT(RotatingUI)
 public:
  float rotationSpeed = 0.1f;  // degrees per frame

  void Update() override;
  void Fields(FieldVisitor& v) override;
};

}  // namespace spokes
