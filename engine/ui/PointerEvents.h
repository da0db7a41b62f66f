#pragma once
// Pointer events that the UI delivers to components on the element under a pointer or touch.
// A component opts in by also deriving from one of these interfaces.
#include "engine/math/MathTypes.h"

namespace spokes {

struct PointerEventData {
  int pointerId = 0;       // mouse = -1, touches = their finger id
  Vector2 position{0, 0};  // window pixels, origin top-left, y down
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;  // a pointer went down on the element
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;  // that pointer was lifted (anywhere)
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;  // down and up on the same element
};

}  // namespace spokes
