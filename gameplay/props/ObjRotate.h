#pragma once
// Spins scenery about the objects' own axes, and carries the skip key: each press of P puts the
// player 3 units above the next of a list of points, in order, starting over after the last.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace spokes {

class ObjRotate : public Behaviour {
  SPOKES_COMPONENT(ObjRotate)
 public:
  std::vector<Ref<GameObject>> xRotate, yRotate, zRotate;  // spun about their own x, y, z
  float xSpeed = 20, ySpeed = 20, zSpeed = 20;             // degrees per second
  Ref<Transform> checkPoints;  // parent of the points the skip key cycles through
  int currentCheckPoint = 0;   // the next point to skip to
  Ref<GameObject> player;      // the object tagged "Player"

  void Start() override;
  void Update() override;
  void Fields(FieldVisitor& v) override;

 private:
  void SkipToNextCheckPoint();
};

}  // namespace spokes
