/*
 * Keeps a number inside its limits and shows it by moving the anchors of a fill and a handle.
 * Pointer presses and drags become a 0 to 1 position along the track, which passes through
 * SetNormalizedValue() and SetValue() to SetValueWithoutNotify(), where the value is constrained
 * and the visuals updated before the bindings run.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

SPOKES_REGISTER_COMPONENT(Slider);

void Slider::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v.Field("minValue", minValue);
  v.Field("maxValue", maxValue);
  v.Field("value", value_);
  v.Field("wholeNumbers", wholeNumbers);
  v.Field("direction", direction);
  v.Field("fillRect", fillRect);
  v.Field("handleRect", handleRect);
  v.Field("onValueChanged", onValueChanged);
}

float Slider::Constrain(float v) const {
  // The limits may be given in reverse, and std::clamp needs lo <= hi. NaN would pass through the
  // clamp, so it becomes lo first.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const {
  return Constrain(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Constrain(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  const float before = value();
  SetValueWithoutNotify(v);
  // Compares constrained values: with wholeNumbers, going from 2.2 to 2.4 stays at 2 and calls
  // nothing.
  if (value_ == before) return;
  const std::string owner = "Slider '" + gameObject()->name + "'";
  // Iterates over a copy, so a handler that edits onValueChanged cannot invalidate the loop.
  const std::vector<UiBinding> bindings = onValueChanged;
  for (const UiBinding& b : bindings) b.Invoke(owner, value_);
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const int axis = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  // RightToLeft at 0.25 gives t = 0.75: the fill spans anchors 0.75 to 1 and the handle sits at
  // 0.75.
  if (reversed) t = 1 - t;
  if (RectTransform* fill = fillRect.get()) {
    Vector2 lo{0, 0}, hi{1, 1};
    (reversed ? lo : hi)[axis] = t;
    fill->anchorMin = lo;
    fill->anchorMax = hi;
  }
  if (RectTransform* handle = handleRect.get()) {
    Vector2 lo{0, 0}, hi{1, 1};
    lo[axis] = hi[axis] = t;
    handle->anchorMin = lo;
    handle->anchorMax = hi;
  }
}

const RectTransform* Slider::trackRect() const {
  // Measures the parent area because the handle and fill themselves move with the value.
  for (const RectTransform* part : {handleRect.get(), fillRect.get()})
    if (part)
      if (const RectTransform* area = part->parentRect()) return area;
  return GetComponent<RectTransform>();
}

void Slider::SetFromPointer(Vector2 screen) {
  const RectTransform* track = trackRect();
  if (!track) return;
  const auto uv = track->geometry().ScreenToNormalized(screen);
  if (!uv) return;
  const int axis = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  float t = std::clamp((*uv)[axis], 0.0f, 1.0f);
  // Undoes the flip made in UpdateVisuals(), so the handle lands under the pointer.
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace spokes
