#pragma once
// Lends the garage its own light and sky while it is shown: placed before the garage's
// RenderSettings on the same object, it keeps the look that was in use when the garage opens
// and puts it back when the garage closes, so the rest of the menu looks as it did.
#include "engine/core/Component.h"
#include "engine/render/RenderFrame.h"

namespace spokes {

class ShowroomLook : public Behaviour {
  SPOKES_COMPONENT(ShowroomLook)
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderEnvironment before_;
  bool saved_ = false;
};

}  // namespace spokes
