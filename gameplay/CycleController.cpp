#include "gameplay/CycleController.h"

#include <algorithm>
#include <optional>

#include "core/Data_Container.h"
#include "core/DatabaseManager.h"
#include "core/GameMode.h"
#include "core/SoundManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/FinishGate.h"
#include "gameplay/GameManager.h"
#include "riding/WorldBound.h"

namespace spokes {

namespace {

// The stored mode; outside a gameplay scene (the test ride, tools) there is none.
std::optional<GameMode> CurrentMode() {
  if (DatabaseManager* db = DatabaseManager::instance.get())
    return static_cast<GameMode>(db->GetCurrentMode());
  if (GameManager* gm = GameManager::instance.get()) return static_cast<GameMode>(gm->currentMode);
  return std::nullopt;
}

bool IsOffroadMode(std::optional<GameMode> m) {
  return m == GameMode::Offroad || m == GameMode::OffroadRacing;
}

void Deactivate(Collider& volume) {
  volume.gameObject()->SetActive(false);
}

}  // namespace

CycleController* CycleController::Instance() {
  if (!_instance) _instance = FindObjectOfType<CycleController>();
  return _instance.get();
}

void CycleController::PlayClip(std::shared_ptr<AudioClip> SoundManager::*clip) {
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayOneShotClip(sm->*clip);
}

void CycleController::Awake() {
  // The tint lives in the shared material: every ride starts with clean tyres.
  if (!MudMatTyreMaterial) {
    Log::Error("CycleController on '{}': MudMatTyreMaterial is not set; the tyres show no mud",
               gameObject()->name);
    return;
  }
  colour = MudMatTyreMaterial->color;
  colour.a = 0;
  MudMatTyreMaterial->color = colour;
}

void CycleController::Start() {
  if (IsOffroadMode(CurrentMode())) StartCoroutine(PlayTypingSound(), "CycleController.Typing");
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  coinsParticle = gm->psCoins;
  if (coinsParticle) {
    coinsParticle->transform()->SetParent(transform(), false);
    coinsParticle->transform()->SetLocalPosition({0, 0, 3.5f});
  }
  reference = gm->tempPos;
}

Routine CycleController::PlayTypingSound() {
  co_await WaitForSeconds{1};
  PlayClip(&SoundManager::typing);
}

void CycleController::OnTriggerEnter(Collider& other) {
  if (!visits_.Enter(other)) return;  // already inside with another of the bicycle's colliders
  const std::string& tag = other.gameObject()->tag;
  if (tag == EndPoint) {
    // A finish on the start line counts only once the ride has gone round.
    if (auto* gate = other.GetComponent<FinishGate>(); gate && !gate->Open()) return;
    if (GameManager* gm = GameManager::instance.get()) gm->MissionComplete();
  } else if (tag == Fail) {
    LoseLife();
  } else if (tag == Coin) {
    Deactivate(other);
    Data_Container::CoinsAddition(kCoinValue);
    if (coinsParticle) coinsParticle->Play();
    PlayClip(&SoundManager::coinPickClip);
  } else if (tag == mud) {
    EnterMud();
  } else if (tag == Nitro) {
    Deactivate(other);
    if (nitroParticle) nitroParticle->Play();
  } else if (tag == CheckPointsTag) {
    reference = other.transform();
    if (WorldBound* bound = WorldBound::Find()) bound->SetResetPoint(reference.get());
    Deactivate(other);
    PlayClip(&SoundManager::checkPointPic);
  } else if (tag == croud) {
    PlayClip(&SoundManager::screamClip);
  }
}

void CycleController::OnTriggerExit(Collider& other) {
  if (!visits_.Exit(other)) return;  // still inside with another collider
  if (other.gameObject()->tag == mud) LeaveMud();
}

void CycleController::OnDisable() {
  // A switched-off bicycle leaves its volumes without hearing of it (the pause does this); it
  // meets them afresh when it comes back.
  visits_.Clear();
}

void CycleController::LoseLife() {
  GameManager* gm = GameManager::instance.get();
  // Once the ride is over (the third hazard, the finish, the clock) hazards change nothing.
  if (gm && gm->isGameOver) return;
  if (gm) {
    const int index = Count - 1;
    if (index >= 0 && index < static_cast<int>(gm->lifes.size()) && gm->lifes[index])
      gm->lifes[index]->SetActive(false);
  }
  const bool third = Count == 3;
  ++Count;
  const bool stunts = CurrentMode() == GameMode::Stunts;
  if (third) {
    if (!stunts) PlayClip(&SoundManager::hitSound);
    PlayClip(&SoundManager::shoutSound);
    if (gm) gm->MissionFail(0);
  }
  PlayClip(stunts ? &SoundManager::shoutSound : &SoundManager::hitSound);
  PutBicycleAtReference();
}

void CycleController::PutBicycleAtReference() {
  if (!reference) return;
  // Only the placement changes: the bodies keep the velocity they had.
  transform()->SetPosition(reference->position());
  transform()->SetRotation(reference->rotation());
}

void CycleController::EnterMud() {
  if (mudParticle) mudParticle->SetActive(true);
  if (CurrentMode() == GameMode::Offroad)
    if (auto* rb = GetComponent<Rigidbody>()) rb->SetDrag(kMudDrag);
  StartCoroutine(Tint(kTintStep), "CycleController.TintIn");
  ShowMudWarning(true);
}

void CycleController::LeaveMud() {
  if (mudParticle) mudParticle->SetActive(false);
  if (auto* rb = GetComponent<Rigidbody>()) rb->SetDrag(kNormalDrag);
  StartCoroutine(Tint(-kTintStep), "CycleController.TintOut");
  ShowMudWarning(false);
}

Routine CycleController::Tint(float step) {
  // In and out tints run side by side and add up on the same colour; only the write shows.
  co_await WaitForSeconds{1};
  for (int i = 0; i < kTintFrames; ++i) {
    co_await NextFrame();
    colour.a += step;
  }
  if (MudMatTyreMaterial) {
    Color shown = colour;
    shown.a = std::clamp(shown.a, 0.0f, 1.0f);
    MudMatTyreMaterial->color = shown;
  }
}

void CycleController::ShowMudWarning(bool show) {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !gm->gameplayPanel || gm->gameplayPanel->transform()->childCount() == 0) return;
  GameObject* warning = gm->gameplayPanel->transform()->GetChild(0)->gameObject();
  warning->SetActive(show);
  if (auto* animation = warning->GetComponent<Animator>()) animation->SetEnabled(show);
}

void CycleController::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("colour", colour);
  v.Field("MudMatTyreMaterial", MudMatTyreMaterial);
  v.Field("mudParticle", mudParticle);
  v.Field("reference", reference);
  v.Field("coinsParticle", coinsParticle);
  v.Field("nitroParticle", nitroParticle);
  v.Field("Count", Count);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::CycleController);
