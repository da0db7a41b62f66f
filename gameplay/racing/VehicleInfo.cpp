/*
 * Trigger events drive the counting and Update drives the display. OnTriggerEnter compares the lap
 * trigger entered with nextLapTrigger and has it counted, repassed or, for the player, treated as
 * out of order. Each outcome moves nextLapTrigger, which MeasureDistance then measures to for
 * PositionManager's ranking. The warning text belongs to the GameManager and is shared, so
 * computer riders leave it alone.
 */
#include "gameplay/racing/VehicleInfo.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"
#include "gameplay/GameManager.h"
#include "gameplay/TrackInfo.h"
#include "gameplay/racing/LapTriggerScript.h"

namespace spokes {

namespace {

TrackInfo* RunningTrack() {
  GameManager* gm = GameManager::instance.get();
  return gm ? gm->trackInfo.get() : nullptr;
}

Transform* TransformOf(const Ref<GameObject>& go) {
  return go ? go->transform() : nullptr;
}

// The lap trigger after `volume`; none (with a message naming it) when the ring is broken there.
Transform* NextOf(Transform& volume) {
  auto* script = volume.gameObject()->GetComponent<LapTriggerScript>();
  if (!script || !script->nextTrigger) {
    Log::Error("VehicleInfo: lap trigger '{}' has no nextTrigger; the lap ring is broken there",
               volume.gameObject()->name);
    return nullptr;
  }
  return script->nextTrigger->transform();
}

}  // namespace

void VehicleInfo::Start() {
  if (TrackInfo* track = RunningTrack()) {
    nextLapTrigger = TransformOf(track->firstCheckPoint);
    // Both pointers start on the first trigger and part when the player goes wrong: this one
    // follows whatever was passed last, while nextLapTrigger holds the trigger to come back
    // through.
    nextLapTriggerForWrongWay = nextLapTrigger;
    totalCheckPoints = track->lapCheckPoints
                           ? static_cast<int>(track->lapCheckPoints->transform()->childCount())
                           : 0;
  } else {
    Log::Error("VehicleInfo on '{}': no race track is running; laps are not counted",
               gameObject()->name);
  }
  // MeasureDistance does nothing without this point, so it is set first.
  m_Trnasform = transform();
  ShowPositionText(false);
  MeasureDistance();
  placeTextAt_ = Time::time() + kPlaceTextDelay;
}

void VehicleInfo::Update() {
  const double now = Time::time();
  if (placeTextAt_ >= 0 && now >= placeTextAt_) {
    ShowPositionText(true);
    placeTextAt_ = -1;
  }
  const auto due = [now](double at) { return now >= at; };
  // Each warning queues its own hide time, and times that are due are acted on before they are
  // erased, or there would be nothing left to find.
  if (std::any_of(wrongWayHideAt_.begin(), wrongWayHideAt_.end(), due)) ShowWrongWay(false);
  std::erase_if(wrongWayHideAt_, due);

  MeasureDistance();
  if (crown) crown->SetActive(rank == 1);
}

void VehicleInfo::MeasureDistance() {
  // With no next trigger the last distance stands.
  if (nextLapTrigger && m_Trnasform)
    distanceToNextTrigger = glm::distance(m_Trnasform->position(), nextLapTrigger->position());
}

void VehicleInfo::OnTriggerEnter(Collider& other) {
  // The tag is tested first, so volumes of other kinds are not entered in visits_.
  if (other.gameObject()->tag != CPPosition || !visits_.Enter(other)) return;
  Transform& volume = *other.transform();
  Transform* after = NextOf(volume);
  if (nextLapTrigger) {
    // This test has to precede the in-order one: both match the same volume, and the other would
    // add to the count.
    if (nextLapTrigger.get() == &volume && owesRepass_)
      Repassed(after);
    else if (nextLapTrigger.get() == &volume)
      PassedInOrder(after);
    else if (isPlayerCar)
      PassedOutOfOrder(volume);
  }
  if (!isPlayerCar) return;
  // This follows the branches, so it can clear a warning raised by this very crossing. Say A is
  // passed and B missed: C warns, then D is out of order too, but D follows C and the warning
  // goes. The comparison needs the old pointer, which is replaced only afterwards.
  if (wrongWayShowing() && nextLapTriggerForWrongWay.get() == &volume) ShowWrongWay(false);
  nextLapTriggerForWrongWay = after;
}

void VehicleInfo::OnTriggerExit(Collider& other) {
  visits_.Exit(other);
}

void VehicleInfo::OnDisable() {
  visits_.Clear();  // a switched-off bicycle leaves its volumes without hearing of it
}

void VehicleInfo::PassedInOrder(Transform* after) {
  ++triggerCount;
  if (isPlayerCar) ShowWrongWay(false);
  nextLapTrigger = after;
  // With 4 triggers in a lap, the fourth pass in order completes it and the count restarts at 0.
  if (triggerCount != totalCheckPoints) return;
  ++lapNo;
  triggerCount = 0;
  if (isPlayerCar)
    if (GameManager* gm = GameManager::instance.get()) gm->MissionComplete();
}

// Only the player gets here, as PassedOutOfOrder alone sets owesRepass_. Say B was counted and C
// is next: turning back through B makes B next, and passing B again makes C next with triggerCount
// unchanged.
void VehicleInfo::Repassed(Transform* after) {
  owesRepass_ = false;
  ShowWrongWay(false);
  nextLapTrigger = after;
}

void VehicleInfo::PassedOutOfOrder(Transform& volume) {
  owesRepass_ = true;
  ShowWrongWay(true);
  // The rider has to come back through this one, the right way, to count on.
  nextLapTrigger = &volume;
  wrongWayHideAt_.push_back(Time::time() + kWrongWayShown);
}

bool VehicleInfo::wrongWayShowing() const {
  GameManager* gm = GameManager::instance.get();
  return gm && gm->wrongWayText && gm->wrongWayText->activeSelf();
}

void VehicleInfo::ShowWrongWay(bool show) {
  GameManager* gm = GameManager::instance.get();
  if (gm && gm->wrongWayText) gm->wrongWayText->SetActive(show);
}

void VehicleInfo::ShowPositionText(bool show) {
  if (positionText) positionText->gameObject()->SetActive(show);
}

void VehicleInfo::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("crown", crown);
  v.Field("totalCheckPoints", totalCheckPoints);
  v.Field("lapNo", lapNo);
  v.Field("triggerCount", triggerCount);
  v.Field("distanceToNextTrigger", distanceToNextTrigger);
  v.Field("nextLapTrigger", nextLapTrigger);
  v.Field("nextLapTriggerForWrongWay", nextLapTriggerForWrongWay);
  v.Field("m_Trnasform", m_Trnasform);
  v.Field("rank", rank);
  v.Field("vehicleNo", vehicleNo);
  v.Field("isPlayerCar", isPlayerCar);
  v.Field("positionText", positionText);
  v.Field("CPPosition", CPPosition);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::VehicleInfo);
