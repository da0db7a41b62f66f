#include "gameplay/props/HotAirBalloon.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "gameplay/GameManager.h"

namespace spokes {

namespace {
// The step stops exactly on the target; this only absorbs rounding through a parent's transform.
constexpr float kArrived = 1e-4f;
}  // namespace

void HotAirBalloon::Start() {
  if (GameManager* gm = GameManager::instance.get()) waypoints = gm->balloonWaypoints;
  m_Transform = transform();
  if (!waypoints || waypoints->childCount() < 2) {
    Log::Warn(
        "HotAirBalloon on '{}': balloonWaypoints needs at least two waypoints; it stays still",
        gameObject()->name);
    return;
  }
  PickWaypoint();
}

void HotAirBalloon::PickWaypoint() {
  // Child indices 0 .. count - 2: the last waypoint is left out.
  counter = Random::Range(0, static_cast<int>(waypoints->childCount()) - 1);
  currentWaypoint = waypoints->GetChild(static_cast<size_t>(counter));
}

void HotAirBalloon::Update() {
  if (!currentWaypoint || !m_Transform) return;
  const Vector3 target = currentWaypoint->position();
  m_Transform->SetPosition(
      Mathf::MoveTowards(m_Transform->position(), target, kSpeed * Time::deltaTime()));
  m_Transform->LookAt(target);  // once there, it keeps the heading it arrived with
  const bool arrived = glm::length(m_Transform->position() - target) < kArrived;
  if (arrived && waypoints && waypoints->childCount() >= 2) PickWaypoint();
}

void HotAirBalloon::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("waypoints", waypoints);
  v.Field("currentWaypoint", currentWaypoint);
  v.Field("counter", counter);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::HotAirBalloon);
