#pragma once
// Plain records a bicycle template fills in: its visual parts, pedal set-up, tyre friction and
// air-time handling. No behaviour and no defaults of their own.
#include <memory>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/PhysicMaterial.h"

namespace spokes {

// The purely visual parts the bicycle animates. fGear and rGear may be absent.
struct CycleGeometry {
  Ref<Transform> handles, lowerFork, fWheelVisual, RWheel, crank, lPedal, rPedal, fGear, rGear;

  void Fields(FieldVisitor& v) {
    v.Field("handles", handles);
    v.Field("lowerFork", lowerFork);
    v.Field("fWheelVisual", fWheelVisual);
    v.Field("RWheel", RWheel);
    v.Field("crank", crank);
    v.Field("lPedal", lPedal);
    v.Field("rPedal", rPedal);
    v.Field("fGear", fGear);
    v.Field("rGear", rGear);
  }
};

struct PedalAdjustments {
  float crankRadius = 0;
  Vector3 lPedalOffset{0, 0, 0};  // crank-local
  Vector3 rPedalOffset{0, 0, 0};
  float pedalingSpeed = 0;

  void Fields(FieldVisitor& v) {
    v.Field("crankRadius", crankRadius);
    v.Field("lPedalOffset", lPedalOffset);
    v.Field("rPedalOffset", rPedalOffset);
    v.Field("pedalingSpeed", pedalingSpeed);
  }
};

struct WheelFrictionSettings {
  std::shared_ptr<PhysicMaterial> fPhysicMaterial, rPhysicMaterial;
  Vector2 fFriction{0, 0};  // x = static, y = dynamic friction
  Vector2 rFriction{0, 0};

  void Fields(FieldVisitor& v) {
    v.Field("fPhysicMaterial", fPhysicMaterial);
    v.Field("rPhysicMaterial", rPhysicMaterial);
    v.Field("fFriction", fFriction);
    v.Field("rFriction", rFriction);
  }
};

struct AirTimeSettings {
  bool freestyle = false;  // read by the rider's posture
  float airTimeRotationSensitivity = 0;

  void Fields(FieldVisitor& v) {
    v.Field("freestyle", freestyle);
    v.Field("airTimeRotationSensitivity", airTimeRotationSensitivity);
  }
};

}  // namespace spokes
