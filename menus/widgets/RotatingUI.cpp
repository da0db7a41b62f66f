/*
 * Adds rotationSpeed to the local z angle each frame and keeps x and y; at 0.1 a full turn takes
 * 3600 frames.
 */
#include "menus/widgets/RotatingUI.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

void RotatingUI::Update() {
  Vector3 euler = transform()->localEulerAngles();
  euler.z += rotationSpeed;
  transform()->SetLocalEulerAngles(euler);
}

void RotatingUI::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("rotationSpeed", rotationSpeed);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::RotatingUI);
