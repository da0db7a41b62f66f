#include "gameplay/racing/AiCycleController.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/GameManager.h"
#include "riding/motorbike/MotorbikePhysics.h"

namespace spokes {

void AiCycleController::Awake() {
  // A computer rider's vehicle draws its tyres with a copy of its own (made when it woke): the
  // mud goes there, not on the shared material the player's tyres use.
  if (auto* vehicle = GetComponent<MotorbikePhysics>(); vehicle && vehicle->tyreMaterial)
    MudMatTyreMaterial = vehicle->tyreMaterial;
  if (!MudMatTyreMaterial) {
    Log::Error("AiCycleController on '{}': MudMatTyreMaterial is not set; the tyres show no mud",
               gameObject()->name);
    return;
  }
  colour = MudMatTyreMaterial->color;
  colour.a = 0;
  MudMatTyreMaterial->color = colour;
}

void AiCycleController::OnTriggerEnter(Collider& other) {
  const std::string& tag = other.gameObject()->tag;
  if (tag == EndPoint) {
    // The session keeps the first outcome: a rider arriving after the ride ended changes nothing.
    if (GameManager* gm = GameManager::instance.get()) gm->MissionFail(kLoseReason);
  } else if (tag == mud) {
    if (mudParticle) mudParticle->SetActive(true);
    StartCoroutine(Fade(kMudInDelay, kTintStep), "AiCycleController.MudIn");
  }
}

void AiCycleController::OnTriggerExit(Collider& other) {
  if (other.gameObject()->tag != mud) return;
  if (mudParticle) mudParticle->SetActive(false);
  for (AiCycleController* rider : FindObjectsOfType<AiCycleController>())
    if (auto* body = rider->GetComponent<Rigidbody>()) body->SetDrag(kNormalDrag);
  StartCoroutine(Fade(kMudOutDelay, -kTintStep), "AiCycleController.MudOut");
}

Routine AiCycleController::Fade(double delay, float step) {
  // Fades overlap freely: each adds its own half to the same colour.
  co_await WaitForSeconds{delay};
  for (int i = 0; i < kTintFrames; ++i) {
    co_await NextFrame();
    colour.a += step;
  }
  if (MudMatTyreMaterial) MudMatTyreMaterial->color = colour;
}

void AiCycleController::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("MudMatTyreMaterial", MudMatTyreMaterial);
  v.Field("colour", colour);
  v.Field("mudParticle", mudParticle);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::AiCycleController);
