/*
 * Turns a stream of device events into state that holds for a frame. Feed methods queue a lambda,
 * and reads run the queue first, so an event fed in mid-frame shows from the next read. Held bits
 * last until a release; the down and up bits, mouse changes and mouse delta last one frame, and
 * BeginFrame clears them before applying what is queued. Touches and controllers sit in vectors
 * searched by id. BeginFrame must run once per frame, since it also drives the smoothed axes
 * through two frame counters.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace spokes {
namespace {

int KeySlot(KeyCode key) {
  return static_cast<int>(key);
}
// Refuses slot 0 and codes that would index past the 512-bit key sets, so callers check this
// before touching a bit.
bool ValidKey(KeyCode key) {
  return KeySlot(key) > 0 && KeySlot(key) < 512;
}
int ButtonSlot(ControllerButton b) {
  return static_cast<int>(b);
}

// Lands on the target when it is within one step, so the value never overshoots: from 0.98 toward
// 1 with a step of 0.06 gives exactly 1.
float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

// ---- feed
// ----------------------------------------------------------------------------------------

void InputState::KeyDown(KeyCode key) {
  if (!ValidKey(key)) return;
  Post([this, k = KeySlot(key)] {
    if (keysHeld_[k]) return;  // auto-repeat, or a lost release
    keysHeld_[k] = true;
    keysDown_[k] = true;
  });
}

void InputState::KeyUp(KeyCode key) {
  if (!ValidKey(key)) return;
  Post([this, k = KeySlot(key)] {
    // A release without a press is ignored, so a key let go by ReleaseHeld does not report a
    // second release when the finger really leaves it.
    if (!keysHeld_[k]) return;
    keysHeld_[k] = false;
    keysUp_[k] = true;
  });
}

void InputState::MouseMotion(Vector2 position, Vector2 delta) {
  Post([this, position, delta] {
    mousePosition_ = position;
    // Motions within a frame add up, while the position just takes the latest.
    mouseDelta_ += delta;
  });
}

void InputState::MouseButtonDown(int button) {
  if (button < 0 || button >= kMouseButtons) return;
  Post([this, button] {
    if (mouseHeld_[button]) return;
    mouseHeld_[button] = true;
    mouseDown_[button] = true;
    // The down and up bits cannot tell a click from a release followed by a new press, so the
    // order is kept here as well.
    mouseChanges_[button].push_back(true);
  });
}

void InputState::MouseButtonUp(int button) {
  if (button < 0 || button >= kMouseButtons) return;
  Post([this, button] {
    if (!mouseHeld_[button]) return;
    mouseHeld_[button] = false;
    mouseUp_[button] = true;
    mouseChanges_[button].push_back(false);
  });
}

void InputState::TouchDown(int fingerId, Vector2 position) {
  Post([this, fingerId, position] {
    // A finger number freed and taken again within one frame keeps its lifted touch until the
    // next frame, so that the lift is seen before the new touch.
    std::erase_if(touches_, [fingerId](const TouchSlot& t) {
      return t.touch.fingerId == fingerId && !Lifted(t);
    });
    // Added at the back, behind a lifted touch with the same finger number if one is still kept.
    touches_.push_back(TouchSlot{Touch{fingerId, position, {0, 0}, TouchPhase::Began}});
  });
}

void InputState::TouchMove(int fingerId, Vector2 position) {
  Post([this, fingerId, position] {
    TouchSlot* t = FindTouch(fingerId);
    if (!t) return;
    // Measured from the last position before that is overwritten, so several moves in a frame add
    // up: x going 10, 14, 20 gives a delta of 10.
    t->touch.deltaPosition += position - t->touch.position;
    t->touch.position = position;
    // A touch that moves in its first frame stays Began, so readers do not miss its start. The new
    // position and delta are still recorded.
    if (t->touch.phase != TouchPhase::Began) t->touch.phase = TouchPhase::Moved;
  });
}

void InputState::TouchUp(int fingerId) {
  Post([this, fingerId] { EndTouch(fingerId, TouchPhase::Ended); });
}

void InputState::TouchCancel(int fingerId) {
  Post([this, fingerId] { EndTouch(fingerId, TouchPhase::Canceled); });
}

void InputState::EndTouch(int fingerId, TouchPhase phase) {
  // FindTouch skips lifted touches, so a second end for the same finger changes nothing, and a
  // cancel cannot overwrite an end already recorded.
  TouchSlot* t = FindTouch(fingerId);
  if (!t) return;
  // A tap that starts and ends within one frame is still seen as Began first.
  if (t->touch.phase == TouchPhase::Began) {
    t->endPending = true;
    t->endPhase = phase;
  } else {
    t->touch.phase = phase;
  }
}

void InputState::ControllerAdded(int id, std::string name) {
  Post([this, id, name = std::move(name)] {
    // A repeated id keeps the existing entry along with its held buttons and axes.
    if (FindController(id)) return;
    controllers_.push_back(Controller{id, name});
  });
}

void InputState::ControllerRemoved(int id) {
  Post([this, id] {
    auto it = std::find_if(controllers_.begin(), controllers_.end(),
                           [id](const Controller& c) { return c.id == id; });
    if (it == controllers_.end()) return;
    // What it held, or let go of in this frame, counts as released in this frame.
    removedUps_ |= it->held | it->up;
    // Must follow the line that saves its releases, because the bits go with the entry.
    controllers_.erase(it);
  });
}

void InputState::ControllerButtonDown(int id, ControllerButton button) {
  if (button == ControllerButton::Count) return;
  Post([this, id, b = ButtonSlot(button)] {
    Controller* c = FindController(id);
    if (!c || c->held[b]) return;
    c->held[b] = true;
    c->down[b] = true;
  });
}

void InputState::ControllerButtonUp(int id, ControllerButton button) {
  if (button == ControllerButton::Count) return;
  Post([this, id, b = ButtonSlot(button)] {
    Controller* c = FindController(id);
    if (!c || !c->held[b]) return;
    c->held[b] = false;
    c->up[b] = true;
  });
}

void InputState::ControllerAxisMoved(int id, ControllerAxis axis, float value) {
  if (axis == ControllerAxis::Count || !std::isfinite(value)) return;
  // The value is clamped before it is queued, so stored axes stay within -1..1; NaN and infinities
  // were refused above.
  Post([this, id, a = static_cast<int>(axis), v = std::clamp(value, -1.f, 1.f)] {
    if (Controller* c = FindController(id)) c->axes[a] = v;
  });
}

void InputState::SetAcceleration(Vector3 g) {
  Post([this, g] { acceleration_ = g; });
}

void InputState::SetTiltSensorPresent(bool present) {
  Post([this, present] { tiltSensor_ = present; });
}

void InputState::Reset() {
  // Takes effect at once instead of being queued, and discards pending events so that none of them
  // can bring old state back.
  queue_.clear();
  keysHeld_.reset();
  keysDown_.reset();
  keysUp_.reset();
  mouseHeld_.reset();
  mouseDown_.reset();
  mouseUp_.reset();
  for (auto& changes : mouseChanges_) changes.clear();
  mousePosition_ = mouseDelta_ = {0, 0};
  touches_.clear();
  controllers_.clear();
  removedUps_.reset();
  acceleration_ = {0, 0, 0};
  tiltSensor_ = false;
  smoothed_[0] = smoothed_[1] = 0;
  frameSeconds_ = 0;
  // Marks the current frame as already smoothed, so the axes stay at rest until the next
  // BeginFrame. The frame counter itself keeps running.
  smoothedFrame_ = frame_;
}

void InputState::ReleaseHeld() {
  // Whatever is held when the event is applied, so presses queued before it let go too.
  Post([this] {
    keysUp_ |= keysHeld_;
    keysHeld_.reset();
    mouseUp_ |= mouseHeld_;
    mouseHeld_.reset();
    for (Controller& c : controllers_) {
      c.up |= c.held;
      c.held.reset();
    }
    // EndTouch changes entries but never adds or removes any, so the loop's references stay valid.
    // A touch still in its Began frame is cancelled in the next one.
    for (TouchSlot& t : touches_) EndTouch(t.touch.fingerId, TouchPhase::Canceled);
  });
}

// ---- frames
// --------------------------------------------------------------------------------------

void InputState::BeginFrame(float frameSeconds) {
  // The smoothed axes follow the keys in every frame, read or not: take in the frame that ends.
  if (smoothedFrame_ != frame_) StepSmoothing(frameSeconds_);
  // The step above has to come first: it needs the ending frame's length and the keys as they were
  // held then. If GetAxis already took that frame in, it is skipped, so no frame's time counts
  // twice.
  ++frame_;
  // Leaves the new frame marked as not yet smoothed; the first GetAxis for a key axis, or else the
  // next BeginFrame, takes it in.
  smoothedFrame_ = frame_ - 1;
  frameSeconds_ = std::max(0.f, frameSeconds);

  // The one-frame bits are cleared before Apply at the end, so a press queued between frames shows
  // as down in this new frame instead of being wiped.
  keysDown_.reset();
  keysUp_.reset();
  mouseDown_.reset();
  mouseUp_.reset();
  for (auto& changes : mouseChanges_) changes.clear();
  mouseDelta_ = {0, 0};
  for (Controller& c : controllers_) c.down.reset(), c.up.reset();
  removedUps_.reset();
  // Touches that already showed their end go first. Done after the loop below, this would also
  // remove taps whose pending end has only just become visible.
  std::erase_if(touches_, [](const TouchSlot& t) {
    return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
  });
  for (TouchSlot& t : touches_) {
    t.touch.deltaPosition = {0, 0};
    if (t.endPending) {
      t.touch.phase = t.endPhase;
      t.endPending = false;
    } else {
      // A touch counts as still until a move arrives; one applied later in this frame turns it to
      // Moved.
      t.touch.phase = TouchPhase::Stationary;
    }
  }
  Apply();
}

void InputState::Apply() {
  // An event may queue another (none do today); index rather than iterate.
  for (std::size_t i = 0; i < queue_.size(); ++i) queue_[i]();
  // Cleared only after the whole queue has run, in the order it was fed.
  queue_.clear();
}

// ---- reading
// -------------------------------------------------------------------------------------

bool InputState::GetKey(KeyCode key) {
  Apply();
  return ValidKey(key) && keysHeld_[KeySlot(key)];
}
bool InputState::GetKeyDown(KeyCode key) {
  Apply();
  return ValidKey(key) && keysDown_[KeySlot(key)];
}
bool InputState::GetKeyUp(KeyCode key) {
  Apply();
  return ValidKey(key) && keysUp_[KeySlot(key)];
}
bool InputState::anyKey() {
  Apply();
  return keysHeld_.any();
}
bool InputState::anyKeyDown() {
  Apply();
  return keysDown_.any();
}

InputState::Axis InputState::AxisByName(std::string_view name) {
  if (name == "Horizontal") return Axis::Horizontal;
  if (name == "Vertical") return Axis::Vertical;
  if (name == "Mouse X") return Axis::MouseX;
  if (name == "Mouse Y") return Axis::MouseY;
  return Axis::Unknown;
}

void InputState::ReportUnknownAxis(std::string_view name) {
  // Axes are usually read every frame, so each unknown name is logged once; insert reports whether
  // the name was new.
  if (reportedAxes_.insert(std::string(name)).second)
    Log::Error("input: there is no axis named \"{}\" (Horizontal, Vertical, Mouse X, Mouse Y)",
               name);
}

// Merges the keyboard and the d-pads of all controllers. Two devices pushing the same way still
// give 1, and opposite directions held together cancel to 0.
float InputState::DigitalAxis(Axis axis) {
  auto held = [this](KeyCode k) { return keysHeld_[KeySlot(k)]; };
  bool plus, minus;
  ControllerButton padPlus, padMinus;
  if (axis == Axis::Horizontal) {
    plus = held(KeyCode::RightArrow) || held(KeyCode::D);
    minus = held(KeyCode::LeftArrow) || held(KeyCode::A);
    padPlus = ControllerButton::DpadRight;
    padMinus = ControllerButton::DpadLeft;
  } else {
    plus = held(KeyCode::UpArrow) || held(KeyCode::W);
    minus = held(KeyCode::DownArrow) || held(KeyCode::S);
    padPlus = ControllerButton::DpadUp;
    padMinus = ControllerButton::DpadDown;
  }
  for (const Controller& c : controllers_) {
    plus = plus || c.held[ButtonSlot(padPlus)];
    minus = minus || c.held[ButtonSlot(padMinus)];
  }
  return static_cast<float>(plus) - static_cast<float>(minus);
}

// Negates LeftY because sticks report down as positive. Values below the dead zone count as 0 and
// larger ones pass unscaled, so 0.2 stays 0.2. With sticks at -0.6 and 0.4 the result is -0.6, and
// a tie keeps the controller connected first.
float InputState::StickAxis(Axis axis) {
  float best = 0;
  for (const Controller& c : controllers_) {
    float v = axis == Axis::Horizontal ? c.axes[static_cast<int>(ControllerAxis::LeftX)]
                                       : -c.axes[static_cast<int>(ControllerAxis::LeftY)];
    if (std::abs(v) < kStickDeadZone) v = 0;
    if (std::abs(v) > std::abs(best)) best = v;
  }
  return best;
}

// Moves both axes by one frame's time from the keys and d-pads held at this moment. Sticks are
// left out, since GetAxis adds them unsmoothed.
void InputState::StepSmoothing(float dt) {
  for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
    float& value = smoothed_[static_cast<int>(axis)];
    const float target = DigitalAxis(axis);
    if (target != 0) {
      // At 0.8 with the opposite key pressed and dt 0.02, the value drops to 0 here and the next
      // line takes it to -0.06, so a reversal has no slide back through the middle.
      if (value != 0 && (value > 0) != (target > 0)) value = 0;  // reversing snaps through rest
      // At 3 per second a full press takes a third of a second to reach 1.
      value = MoveTowards(value, target, kAxisSensitivity * dt);
    } else {
      value = MoveTowards(value, 0, kAxisGravity * dt);
    }
  }
}

float InputState::GetAxisRaw(std::string_view name) {
  Apply();
  Axis axis = AxisByName(name);
  switch (axis) {
    case Axis::Horizontal:
    case Axis::Vertical: {
      float keys = DigitalAxis(axis), stick = StickAxis(axis);
      // The stick wins only when pushed further. Keys give a full 1 and stick values never exceed
      // that, so a pressed direction key always wins.
      return std::abs(stick) > std::abs(keys) ? stick : keys;
    }
    case Axis::MouseX:
      return mouseDelta_.x * kMouseAxisScale;
    case Axis::MouseY:
      // Pointer motion is y down, so the sign is flipped to make upward motion positive.
      return -mouseDelta_.y * kMouseAxisScale;
    case Axis::Unknown:
      break;
  }
  ReportUnknownAxis(name);
  return 0;
}

float InputState::GetAxis(std::string_view name) {
  Apply();
  Axis axis = AxisByName(name);
  // Mouse axes have no smoothing, and an unknown name is reported there, so both go straight to
  // the raw reading.
  if (axis != Axis::Horizontal && axis != Axis::Vertical) return GetAxisRaw(name);
  // The first read in a frame steps both axes, and later reads return the same values however
  // often they ask. A key that arrives after that read moves the axis from the next step on.
  if (smoothedFrame_ != frame_) {
    StepSmoothing(frameSeconds_);
    smoothedFrame_ = frame_;
  }
  // The stick is already analogue, so it is compared with the smoothed keys as it is.
  float keys = smoothed_[static_cast<int>(axis)], stick = StickAxis(axis);
  return std::abs(stick) > std::abs(keys) ? stick : keys;
}

Vector2 InputState::mousePosition() {
  Apply();
  return mousePosition_;
}
bool InputState::GetMouseButton(int button) {
  Apply();
  return button >= 0 && button < kMouseButtons && mouseHeld_[button];
}
bool InputState::GetMouseButtonDown(int button) {
  Apply();
  return button >= 0 && button < kMouseButtons && mouseDown_[button];
}
bool InputState::GetMouseButtonUp(int button) {
  Apply();
  return button >= 0 && button < kMouseButtons && mouseUp_[button];
}
std::vector<bool> InputState::GetMouseButtonChanges(int button) {
  Apply();
  if (button < 0 || button >= kMouseButtons) return {};
  return mouseChanges_[button];
}

int InputState::touchCount() {
  Apply();
  return static_cast<int>(touches_.size());
}

Touch InputState::GetTouch(int index) {
  Apply();
  if (index < 0 || index >= static_cast<int>(touches_.size())) {
    Log::Error("input: GetTouch({}) with {} touches", index, touches_.size());
    // An index out of range gives a cancelled touch with finger -1 instead of reading past the
    // vector; an index taken before the count changed can end up here.
    return Touch{-1, {0, 0}, {0, 0}, TouchPhase::Canceled};
  }
  return touches_[static_cast<std::size_t>(index)].touch;
}

std::vector<std::string> InputState::GetJoystickNames() {
  Apply();
  std::vector<std::string> names;
  for (const Controller& c : controllers_) names.push_back(c.name);
  return names;
}

bool InputState::GetControllerButton(ControllerButton button) {
  Apply();
  if (button == ControllerButton::Count) return false;
  return std::any_of(controllers_.begin(), controllers_.end(),
                     [b = ButtonSlot(button)](const Controller& c) { return c.held[b]; });
}
bool InputState::GetControllerButtonDown(ControllerButton button) {
  Apply();
  if (button == ControllerButton::Count) return false;
  return std::any_of(controllers_.begin(), controllers_.end(),
                     [b = ButtonSlot(button)](const Controller& c) { return c.down[b]; });
}
bool InputState::GetControllerButtonUp(ControllerButton button) {
  Apply();
  if (button == ControllerButton::Count) return false;
  const int b = ButtonSlot(button);
  // A removed controller is no longer in the list, so its releases are looked up separately.
  return removedUps_[b] || std::any_of(controllers_.begin(), controllers_.end(),
                                       [b](const Controller& c) { return c.up[b]; });
}

bool InputState::GetControllerDirection(ControllerDirection direction) {
  Apply();
  constexpr float kHalf = 0.5f;
  for (const Controller& c : controllers_) {
    const float x = c.axes[static_cast<int>(ControllerAxis::LeftX)];
    const float y = c.axes[static_cast<int>(ControllerAxis::LeftY)];  // down positive
    auto pad = [&c](ControllerButton b) { return c.held[ButtonSlot(b)]; };
    switch (direction) {
      case ControllerDirection::Up:
        if (pad(ControllerButton::DpadUp) || y < -kHalf) return true;
        break;
      case ControllerDirection::Down:
        if (pad(ControllerButton::DpadDown) || y > kHalf) return true;
        break;
      case ControllerDirection::Left:
        if (pad(ControllerButton::DpadLeft) || x < -kHalf) return true;
        break;
      case ControllerDirection::Right:
        if (pad(ControllerButton::DpadRight) || x > kHalf) return true;
        break;
      case ControllerDirection::None:
        return false;
    }
  }
  return false;
}

Vector3 InputState::acceleration() {
  Apply();
  return acceleration_;
}

bool InputState::hasTiltSensor() {
  Apply();
  return tiltSensor_;
}

// The pointer is good only until a controller is added or removed, so each event looks the id up
// again when it runs.
InputState::Controller* InputState::FindController(int id) {
  for (Controller& c : controllers_)
    if (c.id == id) return &c;
  return nullptr;
}

// A pending end counts as lifted even though the phase still reads Began, so moves and a new press
// with the same finger number leave that touch alone.
bool InputState::Lifted(const TouchSlot& t) {
  return t.endPending || t.touch.phase == TouchPhase::Ended ||
         t.touch.phase == TouchPhase::Canceled;
}

InputState::TouchSlot* InputState::FindTouch(int fingerId) {
  for (TouchSlot& t : touches_)
    if (t.touch.fingerId == fingerId && !Lifted(t)) return &t;
  return nullptr;
}

}  // namespace spokes
