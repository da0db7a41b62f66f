/*
 * Sets up an engine, a track and scripted riders, then steps them with a fixed frame length.
 * LoadTrack has to succeed before AddRider, which places bicycles relative to the start it found.
 * Each frame updates the riders' buttons first and then runs the engine, so the bicycles meet the
 * new input within that same frame. Sample only reads the resulting state.
 */
#include "riding/RideSimulation.h"

#include "engine/math/Euler.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "riding/WorldBound.h"

namespace spokes {
namespace {

// Maps an angle in 0..360 to a signed one: 350 becomes -10, while 180 stays 180.
float Signed(float degrees) {
  return degrees > 180.0f ? degrees - 360.0f : degrees;
}

MobileButtonHandler* MakeButton(const std::string& name, int direction) {
  GameObject* go = GameObject::Create(name);
  auto* button = go->AddComponent<MobileButtonHandler>();
  button->direction = direction;
  return button;
}

}  // namespace

std::string BicycleTemplatePath(int index) {
  return "Bicycles/Bicycle" + std::to_string(index);
}

RideSimulation::RideSimulation() : engine_(std::make_unique<Engine>()) {
  engine_->AddSystem(std::make_unique<PhysicsSystem>());
  engine_->AddSystem(std::make_unique<SceneLoadSystem>())->waitForParsing = true;
}

// Destroys the objects while engine_ and the Refs still exist; the members themselves are released
// only after this body.
RideSimulation::~RideSimulation() {
  engine_->DestroyAll();
}

bool RideSimulation::LoadTrack(const std::string& track, std::string& error) {
  if (!SceneManager::LoadScene(track)) {
    error = SceneManager::LastError();
    return false;
  }
  GameObject* start = GameObject::Find("Start");
  if (!start) {
    error = "track '" + track + "' has no object named Start";
    return false;
  }
  // Reached only when the scene loaded and Start was found, so a failed call does not assign
  // start_.
  start_ = start->transform();
  return true;
}

BicycleController* RideSimulation::AddRider(int bicycleIndex, RideScript script, std::string& error,
                                            const Vector3& offset) {
  if (!start_) {
    error = "load a track before adding riders";
    return nullptr;
  }
  GameObject* original = Resources::Load(BicycleTemplatePath(bicycleIndex));
  if (!original) {
    error = "no bicycle " + std::to_string(bicycleIndex) + ": " + Resources::LastError();
    return nullptr;
  }
  const Vector3 at = start_->TransformPoint(offset);
  GameObject* copy = Instantiate(original, at, start_->rotation());
  auto* bicycle = copy ? copy->GetComponent<BicycleController>() : nullptr;
  if (!bicycle) {
    error = "template " + BicycleTemplatePath(bicycleIndex) + " has no BicycleController";
    return nullptr;
  }

  // Until the gameplay session owns the riding buttons, each scripted rider gets its own four.
  const std::string prefix = "Rider" + std::to_string(riders_.size());
  Rider rider;
  rider.bicycle = bicycle;
  rider.script = std::move(script);
  rider.forward = MakeButton(prefix + "Forward", 1);
  rider.backward = MakeButton(prefix + "Backward", -1);
  rider.right = MakeButton(prefix + "Right", 1);
  rider.left = MakeButton(prefix + "Left", -1);
  bicycle->mobileControls = {rider.forward, rider.backward, rider.right, rider.left};
  // The bound is optional: without one in the scene the bicycle simply is not watched.
  if (WorldBound* bound = WorldBound::Find()) bound->Watch(*bicycle);
  riders_.push_back(std::move(rider));
  return bicycle;
}

// An unknown rider index throws std::out_of_range from at().
MobileButtonHandler& RideSimulation::button(size_t rider, RideButton which) const {
  const Rider& r = riders_.at(rider);
  switch (which) {
    case kRideForward:
      return *r.forward;
    case kRideBackward:
      return *r.backward;
    case kRideRight:
      return *r.right;
    case kRideLeft:
      return *r.left;
  }
  // Reached by values that are not a single button, such as kRideForward | kRideRight.
  return *r.forward;
}

// Sends pointer events only for buttons whose state changes: going from forward (1) to
// forward+right (5) presses right and leaves forward alone. A button pressed directly through
// button() therefore stays as it is until the script changes that same button.
void RideSimulation::PressScripted(Rider& rider, double time) {
  const unsigned wanted = rider.script.ButtonsAt(time);
  if (wanted == rider.held) return;
  const std::pair<RideButton, MobileButtonHandler*> buttons[] = {
      {kRideForward, rider.forward.get()},
      {kRideBackward, rider.backward.get()},
      {kRideRight, rider.right.get()},
      {kRideLeft, rider.left.get()}};
  for (const auto& [bit, handler] : buttons) {
    if (!handler) continue;
    PointerEventData touch;
    // Using the bit as the id gives each button its own pointer, so buttons held together look
    // like separate fingers.
    touch.pointerId = static_cast<int>(bit);
    const bool was = rider.held & bit, now = wanted & bit;
    if (now && !was) handler->OnPointerDown(touch);
    if (was && !now) handler->OnPointerUp(touch);
  }
  // Must follow the loop, which needs the old set to tell presses from releases.
  rider.held = wanted;
}

void RideSimulation::Frame() {
  // Read once, before the engine advances, so every rider's script is evaluated at the same
  // moment.
  const double now = time();
  for (Rider& rider : riders_) PressScripted(rider, now);
  engine_->Frame(kFrameDuration);
}

void RideSimulation::RunSeconds(double seconds) {
  // Rounds to the nearest whole frame: 0.5 s is 30 frames, 0.01 s is 1 and 0.005 s is none.
  // Truncating could lose a frame when the division lands just under a whole number.
  const long frames = std::lround(seconds / kFrameDuration);
  for (long i = 0; i < frames; ++i) Frame();
}

double RideSimulation::time() const {
  return engine_->time().time;
}

RideSample RideSimulation::Sample(size_t rider) const {
  const BicycleController& b = bicycle(rider);
  const Transform* t = b.transform();
  // A bicycle without a body is reported as standing still.
  const Vector3 velocity = b.rb ? b.rb->velocity() : Vector3(0);
  const Vector3 euler = t->eulerAngles();
  RideSample s;
  s.time = time();
  s.position = t->position();
  s.speed = glm::length(velocity);
  // Taking z in the bicycle's own axes keeps the sign, which the length above loses, and leaves
  // out sideways and vertical motion.
  s.forwardSpeed = t->InverseTransformDirection(velocity).z;
  s.heading = euler.y;
  s.pitch = Signed(euler.x);
  s.roll = Signed(euler.z);
  s.isAirborne = b.isAirborne;
  s.stuntMode = b.stuntMode;
  s.impactFrames = b.impactFrames;
  s.crankSpeed = b.crankSpeed;
  return s;
}

}  // namespace spokes
