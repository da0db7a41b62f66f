#pragma once
// WorldBound: the floor under a track's world. A bicycle that falls below `lowestHeight` (off the
// edge of the ground, or through it) is put back at `resetPoint`, at rest and facing the way the
// point faces. The track sets the height and a first reset point (its start); whoever runs the
// ride tells it which bicycles to watch, and may move the reset point on (a checkpoint).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "riding/BicycleController.h"

namespace spokes {

class WorldBound : public Behaviour {
  SPOKES_COMPONENT(WorldBound)

 public:
  float lowestHeight = -20;   // world height below which a bicycle is put back
  Ref<Transform> resetPoint;  // where it is put back; without one it stays where it fell
  int resets = 0;             // bicycles put back so far

  void Watch(BicycleController& bicycle);
  void SetResetPoint(Transform* point) { resetPoint = point; }
  // Puts `bicycle` back at the reset point now (false when there is none).
  bool PutBack(BicycleController& bicycle);

  void FixedUpdate() override;
  void Fields(FieldVisitor& v) override;

  // The bound of the loaded scenes (the first one found), or null.
  static WorldBound* Find();

 private:
  std::vector<Ref<BicycleController>> watched_;
};

}  // namespace spokes
