#pragma once
// Opens the watch-video screen from whatever button it is placed on.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace spokes {

class WatchVideoStoreButtonClick : public Behaviour {
  SPOKES_COMPONENT(WatchVideoStoreButtonClick)
 public:
  void Awake() override;
  void Fields(FieldVisitor& v) override;

 private:
  Ref<Button> _button;  // the button on the same object unless set
};

}  // namespace spokes
