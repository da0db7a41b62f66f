#pragma once
// A value between minValue and maxValue shown by a fill and/or a handle, set in code (loading
// bars) or by pressing and dragging along the slider (the volume control).
#include <vector>

#include "engine/ui/DragEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBinding.h"

namespace spokes {

class Slider : public Selectable, public IDragHandler {
  SPOKES_COMPONENT(Slider)

 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  Ref<RectTransform> fillRect;            // stretched from the start to the value
  Ref<RectTransform> handleRect;          // placed at the value
  std::vector<UiBinding> onValueChanged;  // called with the new value

  void Fields(FieldVisitor& v) override;

  float value() const;     // within min..max (rounded with wholeNumbers)
  void SetValue(float v);  // runs onValueChanged when the value changes
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;  // 0 at minValue, 1 at maxValue
  void SetNormalizedValue(float t);
  void UpdateVisuals();  // moves the fill and handle to the value

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

 private:
  float Constrain(float v) const;
  void SetFromPointer(Vector2 screen);
  const RectTransform* trackRect() const;  // the area a press maps onto

  float value_ = 0;
};

}  // namespace spokes
