#pragma once
// SuspensionManager: gives a bicycle a sprung front fork and a sprung rear swing arm by setting
// up their joints at start, and keeps the visual parts that hang on them in place every frame.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/ConfigurableJoint.h"
#include "riding/BicycleController.h"

namespace spokes {

class SuspensionManager : public Behaviour {
  SPOKES_COMPONENT(SuspensionManager)

 public:
  bool enable = false;
  Ref<GameObject> fSuspension;  // front fork slider, with a ConfigurableJoint (optional)
  Ref<GameObject> rSuspension;  // rear swing arm, with a ConfigurableJoint (optional)
  float frontSpring = 0, frontDamper = 0, rearSpring = 0, rearDamper = 0;
  Ref<Transform> chain, frontSuspensionMesh, spring;  // visual parts (optional)

  Ref<BicycleController> bicycleController;  // the first one in the scene, found at start
  JointDrive fDrive{}, rDrive{};
  SoftJointLimit fLimit{};
  SoftJointLimitSpring fSpring{};
  Vector3 initialSpringScale{1, 1, 1};

  void Start() override;
  void Update() override;
  void Fields(FieldVisitor& v) override;

 private:
  ConfigurableJoint* JointOf(const Ref<GameObject>& part) const;
};

}  // namespace spokes
