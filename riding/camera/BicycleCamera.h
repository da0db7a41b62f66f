#pragma once
// The gameplay chase camera: follows the player's bicycle at `distance` behind it (in front when
// negative) and `height` above, turning with its heading and easing its height. With the stunt
// framing it follows the point the bicycle pivots about in stunt flight instead of its root.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "riding/camera/PerfectMouseLook.h"

namespace spokes {

class BicycleCamera : public Behaviour {
  SPOKES_COMPONENT(BicycleCamera)
 public:
  Ref<Transform> target;  // the bicycle root, or the stunt follow point
  bool stuntCamera = false;
  float distance = 20;  // horizontal distance behind the target
  float height = 5;     // above the target
  float heightDamping = 2;
  float lookAtHeight = 0;  // above the target, where the camera looks
  float rotationSnapTime = 0.3f;

  // Working values of the chase.
  Vector3 lookAtVector{0, 0, 0};
  float usedDistance = 0;  // slides out from 0 to `distance` as a ride opens
  float wantedRotationAngle = 0;
  float wantedHeight = 0;
  float currentRotationAngle = 0;
  float currentHeight = 0;
  Vector3 wantedPosition{0, 0, 0};
  float yVelocity = 0;
  float zVelocity = 0;

  Ref<PerfectMouseLook> perfectMouseLook;

  // Finds the look-around and the bicycle and frames it. The gameplay session calls it again once
  // it has spawned the bicycle; each stunt-framed run adds a follow point and lowers the heights.
  void PostStart();
  void Start() override { PostStart(); }
  void LateUpdate() override;
  void Fields(FieldVisitor& v) override;

 private:
  bool reportedMissing_ = false;
};

}  // namespace spokes
