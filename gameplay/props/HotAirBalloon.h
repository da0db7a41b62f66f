#pragma once
// A hot-air balloon drifting over the level: it flies at 5 units a second to a waypoint picked at
// random from the gameplay scene's balloon waypoints, facing where it goes, then picks another.
// The last waypoint is never picked.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace spokes {

class HotAirBalloon : public Behaviour {
  SPOKES_COMPONENT(HotAirBalloon)
 public:
  static constexpr float kSpeed = 5;  // units per second of game time

  Ref<Transform> waypoints;        // parent of the waypoints (the gameplay scene's)
  Ref<Transform> currentWaypoint;  // the waypoint it flies to
  int counter = 0;                 // that waypoint's child index
  Ref<Transform> m_Transform;      // its own transform

  void Start() override;
  void Update() override;
  void Fields(FieldVisitor& v) override;

 private:
  void PickWaypoint();
};

}  // namespace spokes
