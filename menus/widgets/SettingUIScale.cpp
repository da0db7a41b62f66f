/*
 * Each frame, Update reduces this object and the reference to two points in one y-up space, has
 * Step compare them, and adds the signed result times 0.01 to the target's scale. The speed
 * follows the frame rate: 60 frames a second change the scale by 0.6 per second.
 */
#include "menus/widgets/SettingUIScale.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"

namespace spokes {

namespace {
// Where an element's pivot is on the window, y up; a non-UI object gives its world x and y.
Vector2 Marker(const Transform& t) {
  if (const auto* rect = t.gameObject()->GetComponent<RectTransform>()) {
    const Vector2 screen = rect->geometry().LocalToScreen({0, 0});
    return {screen.x, -screen.y};
  }
  const Vector3 p = t.position();
  return {p.x, p.y};
}
}  // namespace

int SettingUIScale::Step(ScaleType type, Vector2 p, Vector2 r) {
  if (p.x == r.x || p.y == r.y) return 0;
  const bool right = p.x > r.x, above = p.y > r.y;
  if (type == ScaleType::BottomLeft) return right && above ? 1 : -1;
  // The mirrored test: a marker at (3, 4) against a reference at (5, 6) grows, while one at (6, 4)
  // shrinks.
  if (type == ScaleType::TopRight) return !right && !above ? 1 : -1;
  return 0;
}

void SettingUIScale::Update() {
  const Vector2 p = Marker(*transform());
  if (debugMode)
    Log::Error("SettingUIScale on '{}': marker at ({}, {})", gameObject()->name, p.x, p.y);
  if (!_enabled || !objectToScale || !referenceObjectTransform) return;
  const int step = Step(scaleType, p, Marker(*referenceObjectTransform));
  if (step == 0) return;
  const float d = 0.01f * static_cast<float>(step);
  // Adding the same amount to each axis keeps differences, not proportions: (1, 2, 1) becomes
  // (1.01, 2.01, 1.01).
  objectToScale->SetLocalScale(objectToScale->localScale() + Vector3{d, d, d});
}

void SettingUIScale::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("_enabled", _enabled);
  v.Field("debugMode", debugMode);
  v.Field("objectToScale", objectToScale);
  v.Field("scaleType", scaleType);
  v.Field("referenceObjectTransform", referenceObjectTransform);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::SettingUIScale);
