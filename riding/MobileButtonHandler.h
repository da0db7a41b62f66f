#pragma once
// A press-and-hold on-screen riding button: reports its direction while a pointer holds it.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace spokes {

class MobileButtonHandler : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
  SPOKES_COMPONENT(MobileButtonHandler)

 public:
  int direction = 0;  // the value reported while held (forward 1, backward -1, right 1, left -1)
  int buttonPressed = 0;  // direction while held, otherwise 0

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void Fields(FieldVisitor& v) override;
};

}  // namespace spokes
