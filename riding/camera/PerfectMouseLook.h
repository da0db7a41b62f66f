#pragma once
// Look-around by pointer drags on the gameplay camera. While it is in control (`movement`), the
// chase camera on the same object stops turning with the bicycle; with `autoRotate` it hands
// control back as soon as the pointer stops.
#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace spokes {

class PerfectMouseLook : public Behaviour {
  SPOKES_COMPONENT(PerfectMouseLook)
 public:
  Vector2 clampInDegrees{360, 180};  // total look range per axis; 360 or more is unlimited
  Vector2 sensitivity{2, 2};
  Vector2 smoothing{3, 3};
  Vector2 targetDirection{0, 0};  // resting look direction: x = pitch, y = heading (degrees)
  bool autoRotate = false;
  bool movement = false;  // the look-around is in control this frame

  void Start() override;
  void LateUpdate() override;
  void Fields(FieldVisitor& v) override;

 private:
  void RestFromCurrentRotation();

  Vector2 _mouseAbsolute{0, 0};
  Vector2 _smoothMouse{0, 0};
};

}  // namespace spokes
