#pragma once
// The click of a riding button: played from the sound manager's effects channel the moment a
// pointer presses the button (hold buttons act on press, not on release).
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace spokes {

class RidingButtonSound : public Behaviour, public IPointerDownHandler {
  SPOKES_COMPONENT(RidingButtonSound)
 public:
  void OnPointerDown(const PointerEventData& e) override;
};

}  // namespace spokes
