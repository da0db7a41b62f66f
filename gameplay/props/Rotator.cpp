/*
 * Turns its object about the vertical by a curve-driven step in each update.
 */
#include "gameplay/props/Rotator.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Euler.h"

namespace spokes {

void Rotator::Update() {
  // Time advances before the curve is read, so the first update samples it one frame in.
  time += Time::deltaTime();
  const float a = curve.Evaluate(time);
  transform()->SetRotation(Euler(0, transform()->eulerAngles().y + a * speed, 0));
}

void Rotator::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("curve", curve);
  v.Field("speed", speed);
  v.Field("time", time);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::Rotator);
