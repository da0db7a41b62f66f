/*
 * Rides a bicycle by pressing its on-screen buttons. SetDriving stores the wanted throttle, brake
 * and steering; each Update turns them into a set of buttons, and Hold sends pointer events for
 * those that changed. The Driving getters report the pose and speed back to the driver, and
 * RecoverTo moves the bicycle directly.
 */
#include "riding/ai/BicycleAutopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "riding/BicycleController.h"
#include "riding/RideScript.h"

namespace spokes {

namespace {
constexpr int kPointerBase = 3000;   // pointer ids of the autopilot's thumbs
constexpr float kSteerBand = 0.06f;  // how near the steering must be to what is asked
// A cosine of 0.5 is a lean of 60 degrees.
constexpr float kUpright = 0.5f;     // the frame's up may lean this far (cosine) and still ride
}  // namespace

BicycleController* BicycleAutopilot::Bicycle() const {
  return gameObject()->GetComponent<BicycleController>();
}

void BicycleAutopilot::SetDriving(float throttle, float brake, float steer) {
  throttle_ = std::clamp(throttle, 0.0f, 1.0f);
  brake_ = std::clamp(brake, 0.0f, 1.0f);
  steer_ = std::clamp(steer, -1.0f, 1.0f);
}

Vector3 BicycleAutopilot::DrivingPosition() const {
  return transform()->position();
}

Vector3 BicycleAutopilot::DrivingForward() const {
  return transform()->forward();
}

float BicycleAutopilot::DrivingSpeed() const {
  BicycleController* bicycle = Bicycle();
  Rigidbody* body = bicycle && bicycle->rb ? bicycle->rb.get() : GetComponent<Rigidbody>();
  // Speed along the facing direction: negative when rolling backward, and sideways sliding does
  // not count.
  return body ? glm::dot(body->velocity(), transform()->forward()) : 0.0f;
}

bool BicycleAutopilot::DrivingUpright() const {
  return transform()->up().y > kUpright;
}

void BicycleAutopilot::RecoverTo(const Vector3& position, const Vector3& forward) {
  BicycleController* bicycle = Bicycle();
  if (!bicycle) return;
  // Degrees clockwise from +z seen from above: forward (1, 0, 0) gives 90, and (-1, 0, 0) gives
  // -90, which becomes 270 below.
  const float heading = std::atan2(forward.x, forward.z) * 180.0f / 3.14159265f;
  bicycle->PlaceAt(position, heading < 0 ? heading + 360 : heading);
}

void BicycleAutopilot::Update() {
  BicycleController* bicycle = Bicycle();
  if (!bicycle) return;
  unsigned wanted = 0;
  // Buttons are on or off, so a fractional request counts only above half: a brake of 0.4 presses
  // nothing.
  if (throttle_ > 0.5f) wanted |= kRideForward;
  if (brake_ > 0.5f) wanted |= kRideBackward;
  // The buttons move the steering at a fixed rate and it springs back when they are let go:
  // press toward what is asked until the steering is there, then let it hover.
  const float axis = bicycle->customSteerAxis;
  // Asked for 0.5, an axis at 0.40 presses right and one at 0.47 presses neither. Near full lock
  // the button stays down even inside the band, or the steering would spring back.
  if (axis < steer_ - kSteerBand)
    wanted |= kRideRight;
  else if (axis > steer_ + kSteerBand)
    wanted |= kRideLeft;
  else if (std::abs(steer_) > 0.9f)
    wanted |= steer_ > 0 ? kRideRight : kRideLeft;
  Hold(wanted);
}

void BicycleAutopilot::OnDisable() {
  SetDriving(0, 0, 0);
  Hold(0);
}

// Brings the four buttons in line with the wanted bits; held_ remembers which ones this autopilot
// has down.
void BicycleAutopilot::Hold(unsigned wanted) {
  BicycleController* bicycle = Bicycle();
  auto* ui = Engine::Current().GetSystem<UiSystem>();
  if (!bicycle || !ui) return;
  const MobileControls& mc = bicycle->mobileControls;
  MobileButtonHandler* buttons[] = {mc.forward.get(), mc.backward.get(), mc.right.get(),
                                    mc.left.get()};
  const unsigned bits[] = {kRideForward, kRideBackward, kRideRight, kRideLeft};
  for (int i = 0; i < 4; ++i) {
    MobileButtonHandler* button = buttons[i];
    RectTransform* rect = button ? button->GetComponent<RectTransform>() : nullptr;
    // A hidden button counts as not wanted, so one that disappears while held gets its release.
    const bool shown = rect && button->gameObject()->activeInHierarchy();
    const bool down = shown && (wanted & bits[i]) != 0;
    // Only a change sends an event: one press when a hold begins and one release when it ends.
    if (down == ((held_ & bits[i]) != 0)) continue;
    if (rect) {
      const RectGeometry g = rect->geometry();
      // Each button has its own pointer id, so several can be held at once and a release matches
      // its press.
      ui->InjectPointer(kPointerBase + i, g.LocalToScreen((g.localMin() + g.localMax()) * 0.5f),
                        down);
    }
    held_ = down ? (held_ | bits[i]) : (held_ & ~bits[i]);
  }
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::BicycleAutopilot);
