/*
 * Reads the stored settings once in Start, then works in three steps each frame: TrackHands notes
 * whether touch or a controller was used last, ApplyLook draws the buttons, wheel and note to
 * match, and Steer turns tilt or wheel input into a press on the right or left button. The order
 * lets a touch show the buttons in the frame it arrives. Steering reaches the buttons through
 * their buttonPressed value, and drivenSide_ remembers which one was pressed here so that it can
 * be let go again.
 */
#include "riding/controls/RidingControls.h"

#include <algorithm>
#include <cmath>

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/KeyboardButtonBinding.h"
#include "riding/BicycleController.h"

namespace spokes {

namespace {
// A stored setting that is not a number in its range falls back to its default.
float Setting(const PrefKey<float>& key, float min, float max) {
  // The finite test comes before the clamp because std::clamp would hand a NaN straight back. With
  // a range of 0.5 to 2, a stored 3 becomes 2, while an infinite value gives the default.
  const float v = key.Get();
  return std::isfinite(v) ? std::clamp(v, min, max) : key.absent;
}

bool HeldByKeys(const MobileButtonHandler* b) {
  const auto* keys = b ? b->GetComponent<KeyboardButtonBinding>() : nullptr;
  return keys && keys->held();
}

bool ControllerUsed() {
  for (int i = 0; i < static_cast<int>(ControllerButton::Count); ++i)
    if (Input::GetControllerButtonDown(static_cast<ControllerButton>(i))) return true;
  for (ControllerDirection d : {ControllerDirection::Up, ControllerDirection::Down,
                                ControllerDirection::Left, ControllerDirection::Right})
    if (Input::GetControllerDirection(d)) return true;
  return false;
}
}  // namespace

ControlScheme RidingControls::activeScheme() const {
  // scheme_ keeps the player's choice even when the buttons stand in for tilt; ApplyLook compares
  // the two to decide on the note.
  if (scheme_ == ControlScheme::Tilt && !Input::hasTiltSensor()) return ControlScheme::Buttons;
  return scheme_;
}

std::vector<MobileButtonHandler*> RidingControls::buttons() const {
  // Entries may be null, so callers test each one.
  return {forward.get(), backward.get(), right.get(), left.get()};
}

void RidingControls::Start() {
  scheme_ = ControlSchemes::Stored();
  opacity_ = Setting(PrefKeys::kButtonOpacity, 0, 1);
  size_ = Setting(PrefKeys::kButtonSize, 0.5f, 2);
  // Must run before the first ApplyLook, which overwrites the alphas recorded here.
  CollectLooks();
  for (MobileButtonHandler* b : buttons())
    if (b) b->transform()->SetLocalScale({size_, size_, 1});
  if (wheel) wheel->transform()->SetLocalScale({size_, size_, 1});
  ApplyLook();
}

void RidingControls::CollectLooks() {
  looks_.clear();
  for (MobileButtonHandler* b : buttons()) {
    if (!b) continue;
    std::vector<Look> looks;
    for (Graphic* g : b->gameObject()->GetComponentsInChildren<Graphic>(true))
      looks.push_back({g, g->color.a});
    looks_.push_back({b, std::move(looks)});
  }
}

void RidingControls::Update() {
  TrackHands();
  ApplyLook();
  Steer();
}

void RidingControls::TrackHands() {
  if (ControllerUsed()) hiddenForController_ = true;
  // Tested after the controller, so a touch or click in the same frame wins.
  if (Input::touchCount() > 0 || Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1))
    hiddenForController_ = false;
}

void RidingControls::ApplyLook() {
  const ControlScheme active = activeScheme();
  const bool steerButtonsAway = active != ControlScheme::Buttons;
  for (auto& [button, looks] : looks_) {
    if (!button) continue;
    const bool steering = button.get() == right.get() || button.get() == left.get();
    const bool shown = !hiddenForController_ && !(steering && steerButtonsAway);
    // Worked out from the recorded alpha each time, so fading does not build up: 0.8 at opacity
    // 0.5 stays 0.4 on every frame.
    for (Look& l : looks)
      if (l.graphic) l.graphic->color.a = shown ? l.alpha * opacity_ : 0;
    // A button given way to tilt or the wheel takes no touches; hidden for a controller, it
    // still does, so the first touch both shows and presses it.
    if (auto* g = button->GetComponent<Graphic>())
      g->raycastTarget = !(steering && steerButtonsAway);
  }
  if (wheel) {
    const bool show = active == ControlScheme::Wheel && !hiddenForController_;
    if (wheel->gameObject()->activeSelf() != show) wheel->gameObject()->SetActive(show);
  }
  if (tiltNote) {
    const bool show = scheme_ == ControlScheme::Tilt && active == ControlScheme::Buttons;
    if (show) tiltNote->text = kNoTiltText;
    if (tiltNote->gameObject()->activeSelf() != show) tiltNote->gameObject()->SetActive(show);
  }
}

BicycleController* RidingControls::bicycle() {
  // The bicycle is recognised by sharing this component's right button. The scene is searched only
  // when the remembered one is gone or no longer matches.
  if (bicycle_ && bicycle_->mobileControls.right.get() == right.get()) return bicycle_.get();
  bicycle_ = nullptr;
  for (BicycleController* b : FindObjectsOfType<BicycleController>())
    if (b->mobileControls.right.get() == right.get()) bicycle_ = b;
  return bicycle_.get();
}

void RidingControls::Steer() {
  // Writes to the buttons only when the side changes. Going from 1 to -1 sets the right button to
  // 0 and the left one to its direction.
  auto hold = [&](int side) {
    if (side == drivenSide_) return;
    if (drivenSide_ == 1 && right) right->buttonPressed = 0;
    if (drivenSide_ == -1 && left) left->buttonPressed = 0;
    if (side == 1 && right) right->buttonPressed = right->direction;
    if (side == -1 && left) left->buttonPressed = left->direction;
    drivenSide_ = side;
  };
  const ControlScheme active = activeScheme();
  if (active == ControlScheme::Buttons || !right || !left) {
    steerTarget_ = 0;
    // Lets go of a button still held from tilt or the wheel, which would otherwise stay pressed.
    hold(0);
    return;
  }
  steerTarget_ = active == ControlScheme::Tilt
                     ? ControlSchemes::TiltSteer(Input::acceleration().x)
                     : (wheel && wheel->isActiveAndEnabled() ? wheel->steer() : 0.f);
  // Keys and the controller's d-pad still steer through the buttons themselves.
  if (HeldByKeys(right.get()) || HeldByKeys(left.get())) {
    // Forgets the side without writing to the buttons, leaving the keys' own press alone.
    drivenSide_ = 0;
    return;
  }
  BicycleController* b = bicycle();
  hold(b ? ControlSchemes::SteerButtonFor(steerTarget_, b->customSteerAxis) : 0);
}

void RidingControls::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("forward", forward);
  v.Field("backward", backward);
  v.Field("right", right);
  v.Field("left", left);
  v.Field("wheel", wheel);
  v.Field("tiltNote", tiltNote);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::RidingControls);
