/*
 * Opens a track scene beside the current one, puts a copy of the chosen bicycle at its start, and
 * connects the scene's buttons, the world bound and the camera to it. Start only launches a
 * coroutine, which waits for the load and then calls Spawn. `rider` is therefore empty for a
 * while, and stays empty if the load or the spawn fails, so code that uses it, such as
 * TestRideScript, has to test it first.
 */
#include "gameplay/TestRide.h"

#include <cstdio>

#include "core/DatabaseManager.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/TestRideScript.h"
#include "riding/RideSimulation.h"
#include "riding/WorldBound.h"

namespace spokes {

void TestRide::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("track", track);
  v.Field("bicycle", bicycle);
  v.Field("forward", forward);
  v.Field("backward", backward);
  v.Field("right", right);
  v.Field("left", left);
  v.Field("chaseCamera", chaseCamera);
}

// The first source that has a value wins. Zero counts as a template number and only negative
// values fall through, so an override of -1 with `bicycle` 0 gives 0. The stored preference is
// read only when there is no DatabaseManager instance.
int TestRide::ChosenBicycle() const {
  if (bicycleOverride >= 0) return bicycleOverride;
  if (bicycle >= 0) return bicycle;
  if (DatabaseManager::instance) return DatabaseManager::instance->GetCurrentVehicle();
  return PrefKeys::kCurrentVehicle.Get();
}

void TestRide::Start() {
  // The script player can be added before the track is loaded, because its Update does nothing
  // until `rider` is set.
  if (scriptOverride) {
    auto* player = gameObject()->AddComponent<TestRideScript>();
    player->script = *scriptOverride;
    player->ride = this;
  }
  StartCoroutine(LoadTrackAndSpawn(), "LoadTrackAndSpawn");
}

Routine TestRide::LoadTrackAndSpawn() {
  std::string name = trackOverride.empty() ? track : trackOverride;
  // "Ramp" names the scene "TrackRamp", as the ride report spells tracks.
  if (!SceneManager::SceneExists(name) && SceneManager::SceneExists("Track" + name))
    name = "Track" + name;
  // Additive loading keeps this scene, and with it the buttons, the camera and this coroutine's
  // component, while the track joins it.
  auto op = SceneManager::LoadSceneAsync(name, LoadSceneMode::Additive);
  if (!op) {
    Log::Error("TestRide: the track '{}' could not be opened: {}", name, SceneManager::LastError());
    co_return;
  }
  co_await op->Wait();
  if (op->failed()) co_return;  // the loader has said why
  Spawn();
}

void TestRide::Spawn() {
  GameObject* start = GameObject::Find("Start");
  if (!start) {
    Log::Error("TestRide: the track has no object named Start");
    return;
  }
  const int n = ChosenBicycle();
  GameObject* original = Resources::Load(BicycleTemplatePath(n));
  if (!original) {
    Log::Error("TestRide: there is no bicycle {} ({})", n, Resources::LastError());
    return;
  }
  GameObject* bike =
      Instantiate(original, start->transform()->position(), start->transform()->rotation());
  if (!bike) return;
  auto* controller = bike->GetComponent<BicycleController>();
  if (!controller) {
    Log::Error("TestRide: bicycle {} has no BicycleController", n);
    return;
  }
  controller->mobileControls.forward = forward;
  controller->mobileControls.backward = backward;
  controller->mobileControls.right = right;
  controller->mobileControls.left = left;
  // From here on TestRideScript finds a bicycle and starts its clock, so the four controls are
  // connected first.
  rider = controller;
  if (WorldBound* bound = WorldBound::Find()) bound->Watch(*controller);
  if (chaseCamera) {
    chaseCamera->target = bike->transform();
    chaseCamera->PostStart();
  }
  AddDebugRows();
}

void TestRide::AddDebugRows() {
  rows_.clear();
  // The rows capture this reference by value rather than `this`. Each one tests it on every read
  // and shows "-" once the bicycle is gone.
  Ref<BicycleController> b = rider;
  auto number = [](float v) {
    char text[32];
    // snprintf cuts a text that does not fit the 32 characters instead of writing past them. A
    // speed of 7.256 reads "7.26".
    std::snprintf(text, sizeof text, "%.2f", v);
    return std::string(text);
  };
  rows_.push_back(DebugPanel::AddRow("Bicycle", "speed (m/s)", [b, number] {
    return b && b->rb ? number(glm::length(b->rb->velocity())) : std::string("-");
  }));
  rows_.push_back(DebugPanel::AddRow("Bicycle", "steer / lean / accel", [b, number] {
    if (!b) return std::string("-");
    return number(b->customSteerAxis) + " / " + number(b->customLeanAxis) + " / " +
           number(b->customAccelerationAxis);
  }));
  rows_.push_back(DebugPanel::AddRow("Bicycle", "isAirborne / stuntMode", [b] {
    if (!b) return std::string("-");
    return std::string(b->isAirborne ? "yes" : "no") + " / " + (b->stuntMode ? "yes" : "no");
  }));
  rows_.push_back(DebugPanel::AddRow("Bicycle", "impactFrames", [b] {
    return b ? std::to_string(b->impactFrames) : std::string("-");
  }));
  rows_.push_back(DebugPanel::AddRow("Bicycle", "crank (deg)", [b, number] {
    return b ? number(b->crankSpeed) : std::string("-");
  }));
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::TestRide);
