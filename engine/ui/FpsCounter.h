#pragma once
// Shows the frame rate on a Text, averaged over real-time intervals (it keeps counting while the
// game is paused).
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace spokes {

class FpsCounter : public Behaviour {
  SPOKES_COMPONENT(FpsCounter)
 public:
  Ref<Text> label;        // the text to write; the component's own object's Text when unset
  float interval = 0.5f;  // seconds of real time per reading

  void Start() override;
  void Update() override;
  void Fields(FieldVisitor& v) override;
  float fps() const { return fps_; }

 private:
  double elapsed_ = 0;
  int frames_ = 0;
  float fps_ = 0;
};

}  // namespace spokes
