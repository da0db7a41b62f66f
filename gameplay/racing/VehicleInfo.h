#pragma once
// VehicleInfo: on every rider's bicycle in a race (switched on by the gameplay session). It
// counts the lap triggers the bicycle passes in order, measures how far the next one is, and
// keeps the rider's place (written by PositionManager) over the bicycle: a place text from 5 s
// after it is switched on, and a crown while the rider leads.
//
// For the player's bicycle a lap trigger passed out of order shows the wrong-way warning, which
// goes again at the next trigger passed in order, at the trigger after the last one passed
// (nextLapTriggerForWrongWay), or 3 s later, whichever comes first. The player's first completed
// lap completes the ride; a computer rider's laps are only counted.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/TriggerVisits.h"

namespace spokes {

class Collider;
class TextMesh;

class VehicleInfo : public Behaviour {
  SPOKES_COMPONENT(VehicleInfo)
 public:
  static constexpr double kPlaceTextDelay = 5;  // seconds after switching on
  static constexpr double kWrongWayShown = 3;   // seconds at most

  Ref<GameObject> crown;     // shown over the bicycle while rank is 1
  int totalCheckPoints = 0;  // lap triggers in a lap
  int lapNo = 0;             // laps completed
  int triggerCount = 0;      // lap triggers passed in order in the current lap
  float distanceToNextTrigger = 0;
  Ref<Transform> nextLapTrigger;             // the lap trigger to pass next
  Ref<Transform> nextLapTriggerForWrongWay;  // after the last one passed: clears the warning
  Ref<Transform> m_Trnasform;                // the bicycle's own point
  int rank = 0;                              // 1 = leading; written by PositionManager
  int vehicleNo = 0;                         // a computer rider's index in spawn order
  bool isPlayerCar = false;                  // true on the player's bicycles only
  Ref<TextMesh> positionText;                // the place over the bicycle
  std::string CPPosition = "LapTrigger";     // the tag of lap triggers

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnDisable() override;
  void Fields(FieldVisitor& v) override;

  bool wrongWayShowing() const;

 private:
  void PassedInOrder(Transform* after);  // `after`: the trigger after the one passed
  void PassedOutOfOrder(Transform& volume);
  void Repassed(Transform* after);  // back through the trigger passed out of order
  void ShowWrongWay(bool show);
  void ShowPositionText(bool show);
  void MeasureDistance();

  // Game times at which a wrong-way warning shown earlier hides itself. Kept as times rather
  // than waiting routines: pausing switches the bicycle off, which would end a routine and leave
  // the warning (or the hidden place text) up for good.
  std::vector<double> wrongWayHideAt_;
  double placeTextAt_ = -1;  // game time to show the place text; -1 once shown
  // The frame and the wheels' reach both meet a lap trigger: it counts once per crossing.
  TriggerVisits visits_;
  // The player went through a lap trigger out of order and has to come back through it: doing
  // so picks the count up again but adds nothing, or rocking back and forth over one trigger
  // would ride a whole lap without leaving it (and reversing over the start line and back would
  // count the finish line at the start).
  bool owesRepass_ = false;
};

}  // namespace spokes
