// The input step of BicycleController: the four touch buttons (or a recorded ride) become the
// steer, lean and acceleration axes, the sprint flag and the hop state; the recorder samples here.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Quat.h"
#include "riding/BicycleController.h"
#include "riding/InputRules.h"

namespace spokes {

// Playback replaces the buttons altogether. When recording, the buttons are read first so that the
// sample holds this frame's sprint flag.
void BicycleController::ApplyCustomInput() {
  using State = WayPointSystem::RecordingState;
  if (wayPointSystem.recordingState == State::Playback) {
    PlayBackSample();
    return;
  }
  ReadButtons();
  if (wayPointSystem.recordingState == State::Record &&
      IsRecordingFrame(Time::frameCount(), wayPointSystem.frameIncrement))
    RecordSample();
}

// Each pair of buttons is summed into one direction. A pair with either button unset is skipped,
// and its axes keep their last values.
void BicycleController::ReadButtons() {
  const MobileControls& mc = mobileControls;
  if (mc.forward && mc.backward) {
    const float a = static_cast<float>(mc.forward->buttonPressed + mc.backward->buttonPressed);
    MobileInput(a, customAccelerationAxis, 1, 1, false);
    // Set at once, without smoothing: its sign picks driving or braking in ApplyPedalForces while
    // the smoothed axis sets the strength. Its size matters in ProbeGround, where it scales the
    // pitch torque.
    rawCustomAccelerationAxis = 2 * a;
    // Once forward has been pressed the bicycle rides at its full top speed for good.
    if (mc.forward->buttonPressed == 1) sprint = true;
  }
  if (mc.right && mc.left) {
    const float s = static_cast<float>(mc.right->buttonPressed + mc.left->buttonPressed);
    MobileInput(s, customSteerAxis, 5, 5, false);
    MobileInput(s, customLeanAxis, 1, 1, false);
  }
}

// Pushes one entry to each of the five lists, so a single index reads one whole sample across
// them.
void BicycleController::RecordSample() {
  WayPointSystem& w = wayPointSystem;
  w.bicyclePositionTransform.push_back(RoundToHundredths(transform()->position()));
  w.bicycleRotationTransform.push_back(transform()->rotation());
  // The recorder takes the keyboard and controller axes, not the touch buttons.
  w.movementInstructionSet.emplace_back(static_cast<int>(Input::GetAxisRaw("Horizontal")),
                                        static_cast<int>(Input::GetAxisRaw("Vertical")));
  w.sprintInstructionSet.push_back(sprint);
  w.bHopInstructionSet.push_back(bunnyHopInputState);
}

void BicycleController::PlayBackSample() {
  WayPointSystem& w = wayPointSystem;
  auto index =
      PlaybackSampleIndex(Time::frameCount(), w.frameIncrement, w.movementInstructionSet.size());
  // With no sample for this frame, the pose and the axes stay as they are.
  if (!index) return;
  const size_t i = *index;
  // The index was worked out from the movement list's size alone, so the other four are checked
  // before they are read.
  if (i >= w.bicyclePositionTransform.size() || i >= w.bicycleRotationTransform.size() ||
      i >= w.sprintInstructionSet.size() || i >= w.bHopInstructionSet.size()) {
    Log::Error(
        "BicycleController on '{}': the recording's lists differ in length; sample {} is missing",
        gameObject()->name, i);
    return;
  }

  // The share of the remaining gap to close this frame: 0.02 s with an increment of 5 gives 0.1.
  // The floor of 1 keeps a zero or negative increment from stopping the follow or turning it
  // backwards.
  const float follow = Time::deltaTime() * static_cast<float>(std::max(w.frameIncrement, 1));
  Transform* t = transform();
  const Vector3 p = t->position();
  // The clamp stops a long frame from overshooting: 0.5 s with an increment of 5 gives 2.5, which
  // is cut to 1 and lands on the sample.
  t->SetPosition(p + (w.bicyclePositionTransform[i] - p) * std::clamp(follow, 0.0f, 1.0f));
  t->SetRotation(Quat::Lerp(t->rotation(), w.bicycleRotationTransform[i], follow));

  const Vector2Int move = w.movementInstructionSet[i];
  WayPointInput(static_cast<float>(move.x), customSteerAxis, 5, 5, false);
  WayPointInput(static_cast<float>(move.y), customAccelerationAxis, 1, 1, false);
  WayPointInput(static_cast<float>(move.x), customLeanAxis, 1, 1, false);
  rawCustomAccelerationAxis = static_cast<float>(move.y);
  sprint = w.sprintInstructionSet[i];
  bunnyHopInputState = w.bHopInstructionSet[i];
}

float BicycleController::MobileInput(float instruction, float& axis, float sensitivity,
                                     float gravity, bool isRaw) {
  // The old axis value goes in and the new one is stored back, so each axis needs its own
  // variable. Unscaled time keeps the smoothing independent of the game's time scale.
  axis = SmoothAxis(instruction * 2, axis, sensitivity, gravity, isRaw, Time::unscaledDeltaTime());
  return axis;
}

float BicycleController::WayPointInput(float instruction, float& axis, float sensitivity,
                                       float gravity, bool isRaw) {
  axis = SmoothAxis(instruction, axis, sensitivity, gravity, isRaw, Time::unscaledDeltaTime());
  return axis;
}

float BicycleController::CustomInput(const std::string& name, float& axis, float sensitivity,
                                     float gravity, bool isRaw) {
  return WayPointInput(Input::GetAxisRaw(name), axis, sensitivity, gravity, isRaw);
}

}  // namespace spokes
