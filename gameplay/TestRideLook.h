#pragma once
// Drag to look around: lets the camera's look-around follow the pointer only while it is
// dragged from a point that is not on a button, so that moving the mouse to a button, or a thumb
// shifting on one, does not swing the camera. After the drag the look-around stays on until it
// hands the camera back to the chase (its `autoRotate` does so once the pointer rests).
#include "engine/core/Component.h"
#include "riding/camera/PerfectMouseLook.h"

namespace spokes {

class TestRideLook : public Behaviour {
  SPOKES_COMPONENT(TestRideLook)
 public:
  Ref<PerfectMouseLook> look;

  void Start() override;
  void Update() override;  // before the look-around's late update in the same frame
  void Fields(FieldVisitor& v) override;

  bool dragging() const { return dragging_; }

 private:
  bool dragging_ = false;
};

}  // namespace spokes
