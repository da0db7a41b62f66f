/*
 * Start collects the bicycle, its rigidbody and the animator, and disables the component if any
 * reference is absent. Update then passes speed and air state to the animator and compares the
 * clip playing now with the one stored on the last grounded frame. A change between two known
 * clips starts one of the two coroutines, which move the left foot's weights over the following
 * frames. Both coroutines write the weight of leftFootIdleIK.
 */
#include "riding/rider/CyclistAnimController.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"

namespace spokes {

void CyclistAnimController::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("hipIK", hipIK);
  v.Field("chestIK", chestIK);
  v.Field("leftFootIK", leftFootIK);
  v.Field("leftFootIdleIK", leftFootIdleIK);
  v.Field("headIK", headIK);
}

void CyclistAnimController::Start() {
  bicycleController = FindObjectOfType<BicycleController>();
  bicycleControllerRb = bicycleController ? bicycleController->GetComponent<Rigidbody>() : nullptr;
  anim = GetComponent<Animator>();
  // The first failing test wins, so one field is reported per start. The rigidbody test comes
  // after the bicycle it is read from.
  const char* missing = !bicycleController ? "bicycleController (no BicycleController in the scene)"
                        : !bicycleControllerRb
                            ? "bicycleControllerRb (the bicycle has no Rigidbody)"
                        : !anim           ? "anim (no Animator on this object)"
                        : !hipIK          ? "hipIK"
                        : !chestIK        ? "chestIK"
                        : !leftFootIK     ? "leftFootIK"
                        : !leftFootIdleIK ? "leftFootIdleIK"
                        : !headIK         ? "headIK"
                                          : nullptr;
  if (missing) {
    Log::Error("CyclistAnimController on '{}': field '{}' is missing; the rider stays still",
               gameObject()->name, missing);
    SetEnabled(false);
    return;
  }
  // These four start at zero, so the clip alone poses those parts until a coroutine here or
  // ProceduralIKHandler raises them.
  leftFootIK->SetWeight(0);
  chestIK->SetWeight(0);
  hipIK->SetWeight(0);
  headIK->SetWeight(0);
  ready_ = true;
}

void CyclistAnimController::Update() {
  if (!ready_ || !bicycleController || !bicycleControllerRb) return;
  // World velocity is turned into the bicycle's own frame, so side slip and falling do not count:
  // facing along world x and moving at 5 that way reads 5, although the world z velocity is 0.
  speed =
      bicycleController->transform()->InverseTransformDirection(bicycleControllerRb->velocity()).z;
  isAirborne = bicycleController->isAirborne;
  anim->SetFloat("Speed", speed);
  anim->SetBool("isAirborne", isAirborne);
  // clipInfoLast is not updated in the air. If Idle was stored before a jump and IdleToStart plays
  // on landing, the foot blend still starts then.
  if (isAirborne) return;

  clipInfoCurrent = anim->currentClipName();
  if (clipInfoCurrent.empty()) {
    if (!reportedNoClip_)
      Log::Error("CyclistAnimController on '{}': no clip plays on the animator's base layer",
                 gameObject()->name);
    reportedNoClip_ = true;
    return;
  }
  const std::string& last = clipInfoLast;
  const std::string& now = clipInfoCurrent;
  // Because clipInfoLast is overwritten below, a change of clip matches on one frame only. On the
  // first frame it is empty and nothing matches.
  if (last == "Idle" && now == "IdleToStart") StartCoroutine(LeftFootIK(0), "LeftFootIK");
  if (last == "IdleToStart" && now == "Idle") StartCoroutine(LeftFootIK(1), "LeftFootIK");
  if (last == "Reverse" && now == "Idle") StartCoroutine(LeftFootIdleIK(0), "LeftFootIdleIK");
  if (last == "Idle" && now == "Reverse") StartCoroutine(LeftFootIdleIK(1), "LeftFootIdleIK");
  clipInfoLast = clipInfoCurrent;
}

Routine CyclistAnimController::LeftFootIK(float offset) {
  float t = 0;
  while (t <= 1) {
    t += Time::fixedDeltaTime();
    // The constraints are tested on every pass because they can be destroyed while the coroutine
    // waits for the next frame.
    if (!leftFootIK || !leftFootIdleIK) co_return;
    // The blend runs slightly past both ends, from -0.05 to 1.05, and crosses 0.5 at t = 0.5. With
    // offset 0 the distance to t grows and the pedal weight rises; with offset 1 it shrinks and
    // the weight falls.
    leftFootIK->SetWeight(Mathf::Lerp(-0.05f, 1.05f, std::abs(offset - t)));
    leftFootIdleIK->SetWeight(1 - leftFootIK->weight());
    co_await NextFrame();
  }
}

Routine CyclistAnimController::LeftFootIdleIK(float offset) {
  float t = 0;
  while (t <= 1) {
    t += Time::fixedDeltaTime();
    if (!leftFootIdleIK) co_return;
    leftFootIdleIK->SetWeight(Mathf::Lerp(-0.05f, 1.05f, std::abs(offset - t)));
    co_await NextFrame();
  }
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::CyclistAnimController);
