/*
 * Bends a three-bone limb towards a target by handing world poses to SolveTwoBoneIK and writing
 * the answer back as local rotations. Bind insists on a direct parent chain, which the conversion
 * to local space relies on. Apply captures the animated pose before its first write, because
 * turning the root also moves mid and tip, and then writes from root to tip.
 */
#include "engine/anim/TwoBoneIKConstraint.h"

#include "engine/anim/TwoBoneIK.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"

namespace spokes {

void TwoBoneIKConstraint::Fields(FieldVisitor& v) {
  RigConstraint::Fields(v);
  v.Field("root", root);
  v.Field("mid", mid);
  v.Field("tip", tip);
  v.Field("target", target);
  v.Field("hint", hint);
  v.Field("targetPositionWeight", targetPositionWeight);
  v.Field("targetRotationWeight", targetRotationWeight);
  v.Field("hintWeight", hintWeight);
}

bool TwoBoneIKConstraint::Bind() {
  const char* missing = !root ? "root" : !mid ? "mid" : !tip ? "tip" : !target ? "target" : nullptr;
  if (missing) {
    Fail(missing, "missing");
    return false;
  }
  if (mid->parent() != root.get() || tip->parent() != mid.get()) {
    Fail("mid", "root, mid and tip must be parent, child and grandchild");
    return false;
  }
  // Multiplying the target's rotation by this offset gives back the tip's rotation at binding
  // time.
  tipOffset_ = Quat::Inverse(target->rotation()) * tip->rotation();
  return true;
}

void TwoBoneIKConstraint::Apply(float w) {
  if (!target) return;
  const Quaternion rootLocal = root->localRotation();
  const Quaternion midLocal = mid->localRotation();
  const Quaternion tipLocal = tip->localRotation();
  const Quaternion rootParent = root->parent() ? root->parent()->rotation() : kIdentity;

  TwoBoneChain chain{root->position(), mid->position(), tip->position(), root->rotation(),
                     mid->rotation()};
  // Weight 0 makes the tip's own position the goal; with the tip at x = 1, the target at x = 3 and
  // weight 0.5 the goal is x = 2.
  const Vector3 goal = Mathf::Lerp(chain.tip, target->position(), targetPositionWeight);
  Vector3 hintPoint = hint ? hint->position() : Vector3(0);
  const TwoBoneResult solved = SolveTwoBoneIK(chain, goal, hint ? &hintPoint : nullptr, hintWeight);
  // Must be read before the root and mid are written, or it would already include their turn.
  const Quaternion tipWorld = tip->rotation();

  // Blend in local space so the weight scales the change the solve made to each bone.
  const Quaternion rootSolved = Quat::Inverse(rootParent) * solved.rootRotation;
  // Taken relative to the solved root, not the animated one, since the solver's mid rotation
  // assumes the root has already turned.
  const Quaternion midSolved = Quat::Inverse(solved.rootRotation) * solved.midRotation;
  root->SetLocalRotation(Quat::Lerp(rootLocal, rootSolved, w));
  mid->SetLocalRotation(Quat::Lerp(midLocal, midSolved, w));
  // The tip keeps its animated world rotation unless it follows the target's.
  const Quaternion tipGoal =
      Quat::Lerp(tipWorld, target->rotation() * tipOffset_, targetRotationWeight);
  // Reads mid's rotation again after the writes, so the tip compensates for the blended turn the
  // limb really made.
  const Quaternion tipSolved = Quat::Inverse(mid->rotation()) * tipGoal;
  tip->SetLocalRotation(Quat::Lerp(tipLocal, tipSolved, w));
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::TwoBoneIKConstraint);
