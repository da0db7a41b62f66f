/*
 * Sets up the suspension joints once and then makes the visual parts follow them. Start either
 * frees the front joint's Y and the rear joint's angular X motion with springs, or locks both.
 * Update moves no physics body through the joints; it copies positions and rotations onto the
 * meshes and squashes the spring mesh. Spring and damper values are read only in Start, so later
 * changes to those fields do not reach the joints.
 */
#include "riding/SuspensionManager.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/math/Euler.h"
#include "engine/math/Mathf.h"
#include "riding/BicycleRules.h"

namespace spokes {

// Null has two meanings: an unassigned part is accepted silently, while a part lacking its joint
// is logged. Callers must test the result in both cases.
ConfigurableJoint* SuspensionManager::JointOf(const Ref<GameObject>& part) const {
  if (!part) return nullptr;
  ConfigurableJoint* joint = part->GetComponent<ConfigurableJoint>();
  if (!joint)
    Log::Error("SuspensionManager on '{}': '{}' has no ConfigurableJoint", gameObject()->name,
               part->name);
  return joint;
}

void SuspensionManager::Start() {
  bicycleController = FindObjectOfType<BicycleController>();
  ConfigurableJoint* front = JointOf(fSuspension);
  ConfigurableJoint* rear = JointOf(rSuspension);
  if (enable) {
    if (front) {
      // A hair of free travel, a stiff soft stop beyond it, and the fork spring proper.
      front->SetYMotion(ConfigurableJointMotion::Limited);
      fLimit = {0.01f, 0, 0};
      front->SetLinearLimit(fLimit);
      fSpring = {10000, 500};
      front->SetLinearLimitSpring(fSpring);
      // Infinity leaves the drive's force uncapped, so spring and damper alone decide how hard it
      // pushes.
      fDrive = {frontSpring, frontDamper, Mathf::kInfinity};
      front->SetYDrive(fDrive);
    }
    if (rear) {
      // The rear arm swings about the joint's X axis, whereas the front fork slides along Y.
      rear->SetAngularXMotion(ConfigurableJointMotion::Free);
      rDrive = {rearSpring, rearDamper, Mathf::kInfinity};
      rear->SetAngularXDrive(rDrive);
    }
  } else {
    if (front) front->SetYMotion(ConfigurableJointMotion::Locked);
    if (rear) rear->SetAngularXMotion(ConfigurableJointMotion::Locked);
  }
  // The scale at rest has to be captured before Update changes it. Each squash is worked out from
  // this value, not from the current scale, so it does not build up from frame to frame.
  if (spring) initialSpringScale = spring->localScale();
}

void SuspensionManager::Update() {
  if (!enable) return;
  if (bicycleController) {
    const CycleGeometry& g = bicycleController->cycleGeometry;
    // Only the position is copied; the visual wheel's rotation is not touched here.
    if (g.fWheelVisual && bicycleController->fPhysicsWheel)
      g.fWheelVisual->SetPosition(bicycleController->fPhysicsWheel->transform()->position());
    if (frontSuspensionMesh && g.lowerFork)
      frontSuspensionMesh->SetRotation(g.lowerFork->rotation());
  }
  if (chain && rSuspension) chain->SetRotation(rSuspension->transform()->rotation());
  if (spring && rSuspension) {
    // Euler angles run 0..360, so an arm tipped to -5 degrees reads 355 and falls outside the
    // squash range. The spring then keeps the scale it was last given.
    const float armPitch = EulerAngles(rSuspension->transform()->rotation()).x;
    if (auto scale = SuspensionSpringScale(initialSpringScale, armPitch))
      spring->SetLocalScale(*scale);
  }
}

void SuspensionManager::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("enable", enable);
  v.Field("fSuspension", fSuspension);
  v.Field("rSuspension", rSuspension);
  v.Field("frontSpring", frontSpring);
  v.Field("frontDamper", frontDamper);
  v.Field("rearSpring", rearSpring);
  v.Field("rearDamper", rearDamper);
  v.Field("chain", chain);
  v.Field("frontSuspensionMesh", frontSuspensionMesh);
  v.Field("spring", spring);
}

SPOKES_REGISTER_COMPONENT(SuspensionManager);

}  // namespace spokes
