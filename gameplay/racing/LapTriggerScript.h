#pragma once
// LapTriggerScript: on every lap trigger volume (tagged "LapTrigger"). The lap triggers form a
// ring: following nextTrigger from the track's first lap trigger visits each one once and comes
// back round to the first.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace spokes {

class LapTriggerScript : public Behaviour {
  SPOKES_COMPONENT(LapTriggerScript)
 public:
  Ref<GameObject> nextTrigger;  // the lap trigger a rider must pass after this one

  void Fields(FieldVisitor& v) override;
};

}  // namespace spokes
