#pragma once
// FinishGate: on an off-road track's finish, which stands on the start line. The finish counts
// for the player only once the ride has gone round: the track's checkpoints come up one at a
// time, in the order they are ridden (only the next one stands), and the finish opens once the
// last of them has been passed. Reversing off the start or rolling back onto the line is then
// no finish. A checkpoint is passed when the bicycle's trigger handling switches it off.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace spokes {

class FinishGate : public Behaviour {
  SPOKES_COMPONENT(FinishGate)
 public:
  std::vector<Ref<GameObject>> checkPoints;  // in riding order
  int passed = 0;                            // checkpoints passed so far, in order

  // Whether the finish completes the ride: every checkpoint has been passed.
  bool Open() const { return passed >= static_cast<int>(checkPoints.size()); }

  void Start() override;
  void Update() override;
  void Fields(FieldVisitor& v) override;

 private:
  void RaiseNext();  // only the next checkpoint to pass stands
};

}  // namespace spokes
