/*
 * Turns its object each frame by that frame's share of degreesPerSecond, so the speed holds at any
 * frame rate: at 18, a 0.02 s frame adds 0.36 degrees.
 */
#include "menus/showroom/Turntable.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

void Turntable::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("degreesPerSecond", degreesPerSecond);
}

void Turntable::Update() {
  transform()->Rotate(Vector3(0, degreesPerSecond * Time::deltaTime(), 0), true);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::Turntable);
