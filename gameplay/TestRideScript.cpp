/*
 * Turns the script's set of held buttons into pointer events on the riding buttons. Each Update
 * asks the script what should be held now, compares that with `held_`, and sends an event only for
 * the buttons that changed. Steps whose time has come are then logged once each, in order, through
 * `nextStep_`.
 */
#include "gameplay/TestRideScript.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "gameplay/TestRide.h"

namespace spokes {

void TestRideScript::Update() {
  if (!ride || !ride->rider) return;  // the bicycle is not on the track yet
  const double now = Time::time();
  if (startTime_ < 0) startTime_ = now;
  const double t = now - startTime_;
  const unsigned wanted = script.ButtonsAt(t);
  // This order must match `bits` below, since one index picks both the button and its bit.
  const Ref<MobileButtonHandler> buttons[] = {ride->forward, ride->backward, ride->right,
                                              ride->left};
  const unsigned bits[] = {kRideForward, kRideBackward, kRideRight, kRideLeft};
  // With forward held and forward+right wanted, only right differs, so only right gets an event.
  for (int i = 0; i < 4; ++i)
    if ((wanted & bits[i]) != (held_ & bits[i])) Press(buttons[i], i, (wanted & bits[i]) != 0);
  // This is stored even when Press could not find its button, so a missing button is logged once
  // per change and not every frame.
  held_ = wanted;
  const auto& steps = script.steps();
  // A long frame can pass several steps; each gets its own line, with the frame's time rather than
  // the step's.
  while (nextStep_ < steps.size() && steps[nextStep_].time <= t) {
    LogStep(t, steps[nextStep_].buttons);
    ++nextStep_;
  }
}

void TestRideScript::Press(const Ref<MobileButtonHandler>& button, int index, bool down) {
  auto* ui = Engine::Current().GetSystem<UiSystem>();
  if (!button || !ui) {
    Log::Error("TestRideScript: the test ride has no riding button {} to press", index);
    return;
  }
  auto* rect = button->GetComponent<RectTransform>();
  if (!rect) {
    Log::Error("TestRideScript: the riding button '{}' is not on the screen",
               button->gameObject()->name);
    return;
  }
  const RectGeometry g = rect->geometry();
  // Each button has its own pointer id, 1000 to 1003, so several can be held at once and a release
  // ends the press that began it.
  ui->InjectPointer(kPointerBase + index, g.LocalToScreen((g.localMin() + g.localMax()) * 0.5f),
                    down);
}

void TestRideScript::LogStep(double time, unsigned buttons) const {
  const Vector3 p = ride->rider->transform()->position();
  const float speed = ride->rider->rb ? glm::length(ride->rider->rb->velocity()) : 0.f;
  Log::Info("ride script {:.2f} s: {} (bicycle at {:.2f} {:.2f} {:.2f}, {:.2f} m/s)", time,
            RideButtonNames(buttons), p.x, p.y, p.z, speed);
}

SPOKES_REGISTER_COMPONENT(TestRideScript);

}  // namespace spokes
