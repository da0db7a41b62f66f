/*
 * Turns pointer drags around the wheel's centre into a clamped angle. OnPointerDown records the
 * pointer and its bearing, OnDrag adds each change of bearing to angle_, and once OnPointerUp
 * frees the wheel, Update runs the angle back to zero. Each change of angle_ is followed by
 * ShowAngle, which keeps the picture in step with steer().
 */
#include "riding/controls/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace spokes {

bool SteeringWheel::PointerBearing(Vector2 screen, float& degrees) const {
  const RectTransform* rect = GetComponent<RectTransform>();
  if (!rect) return false;
  // The centre in window pixels: the pivot-relative point of the window's origin tells it.
  const RectGeometry g = rect->geometry();
  const Vector2 centre = g.LocalToScreen((g.localMin() + g.localMax()) * 0.5f);
  const Vector2 d{screen.x - centre.x, centre.y - screen.y};  // y up
  if (std::hypot(d.x, d.y) < 1) return false;
  // With x given first, zero is straight up and clockwise is positive: an offset of (50, 0) gives
  // 90.
  degrees = std::atan2(d.x, d.y) * 180.f / 3.14159265f;
  return true;
}

void SteeringWheel::OnPointerDown(const PointerEventData& e) {
  if (held()) return;  // one hand on the wheel at a time
  float bearing = 0;
  if (!PointerBearing(e.position, bearing)) bearing = 0;
  pointer_ = e.pointerId;
  lastBearing_ = bearing;
}

void SteeringWheel::OnDrag(const PointerEventData& e) {
  if (e.pointerId != pointer_) return;
  float bearing = 0;
  if (!PointerBearing(e.position, bearing)) return;
  float delta = bearing - lastBearing_;  // the shortest way round
  // Crossing straight down from 179 to -179 gives -358, which becomes a turn of 2.
  if (delta > 180) delta -= 360;
  if (delta < -180) delta += 360;
  // Updated even at full lock, so turning back takes effect at once.
  lastBearing_ = bearing;
  angle_ = std::clamp(angle_ + delta, -maxAngle, maxAngle);
  ShowAngle();
}

void SteeringWheel::OnPointerUp(const PointerEventData& e) {
  if (e.pointerId == pointer_) pointer_ = kNoPointer;
}

void SteeringWheel::Update() {
  if (held() || angle_ == 0) return;
  // Unscaled time lets the wheel straighten whatever the game's time scale.
  const float step = returnSpeed * Time::unscaledDeltaTime();
  angle_ = angle_ > 0 ? std::max(angle_ - step, 0.f) : std::min(angle_ + step, 0.f);
  ShowAngle();
}

void SteeringWheel::OnDisable() {
  pointer_ = kNoPointer;
  angle_ = 0;
  ShowAngle();
}

void SteeringWheel::ShowAngle() {
  // The UI turns an element by its local z angle, counter-clockwise positive.
  Vector3 euler = transform()->localEulerAngles();
  euler.z = -angle_;
  transform()->SetLocalEulerAngles(euler);
}

void SteeringWheel::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("maxAngle", maxAngle);
  v.Field("returnSpeed", returnSpeed);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::SteeringWheel);
