#pragma once
// Delivered while a pointer that went down on the element moves (slider handles).
#include "engine/ui/PointerEvents.h"

namespace spokes {

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;  // the held pointer moved
};

}  // namespace spokes
