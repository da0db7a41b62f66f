#pragma once
// Everything the player is pressing, pointing at and tilting, frame by frame. A backend (SDL, or
// a test) feeds events through the first group of methods; the game reads the second group
// through Input. Events are queued and applied in order: those fed between frames belong to the
// next frame, those fed during a frame (the window's event pump) are seen from the next read on.
// So a key pressed is "down" for exactly one frame whichever way it arrives. Main thread only.
#include <bitset>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/ControllerTypes.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/MathTypes.h"

namespace spokes {

class InputState {
 public:
  InputState() = default;
  InputState(const InputState&) = delete;
  InputState& operator=(const InputState&) = delete;

  // ---- feed ----
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  void MouseMotion(Vector2 position, Vector2 delta);  // window pixels, y down
  void MouseButtonDown(int button);                   // 0 left, 1 right, 2 middle, 3, 4
  void MouseButtonUp(int button);
  void TouchDown(int fingerId, Vector2 position);
  void TouchMove(int fingerId, Vector2 position);
  void TouchUp(int fingerId);
  void TouchCancel(int fingerId);
  void ControllerAdded(int id, std::string name);
  void ControllerRemoved(int id);  // its held buttons count as released
  void ControllerButtonDown(int id, ControllerButton button);
  void ControllerButtonUp(int id, ControllerButton button);
  void ControllerAxisMoved(int id, ControllerAxis axis, float value);  // -1..1, sticks' y down
  void SetAcceleration(Vector3 g);  // device tilt in g, as the game reads it
  void Reset();                     // nothing held, no controllers, no touches
  void ReleaseHeld();  // the window lost the focus: what is held lets go (touches are cancelled)

  // A tilt sensor (the device's accelerometer, or a controller's) came or went; it feeds
  // SetAcceleration while present.
  void SetTiltSensorPresent(bool present);

  // Starts a frame lasting `frameSeconds` of unscaled time: what was pressed or released in the
  // previous frame no longer is, then queued events are applied.
  void BeginFrame(float frameSeconds);

  // ---- read ----
  bool GetKey(KeyCode key);
  bool GetKeyDown(KeyCode key);
  bool GetKeyUp(KeyCode key);
  bool anyKey();
  bool anyKeyDown();

  // "Horizontal" / "Vertical": arrows and WASD, a controller's d-pad and left stick. The raw value
  // is -1, 0 or 1 for keys, or the stick's value when it is pushed further. The smoothed value
  // moves toward the keys' value at 3 per second, falls back at 3 per second, and snaps to 0 when
  // reversed. "Mouse X" / "Mouse Y": pointer motion during this frame × 0.1, y up.
  float GetAxis(std::string_view name);
  float GetAxisRaw(std::string_view name);

  Vector2 mousePosition();  // window pixels, origin top-left
  bool GetMouseButton(int button);
  bool GetMouseButtonDown(int button);
  bool GetMouseButtonUp(int button);
  // The button's held state after each press and release of this frame, in order: {true, false}
  // for a click within the frame, {false, true} for a release and a new press. Empty when it did
  // not change. Pointer code replays these so that quick taps on a slow frame are not lost.
  std::vector<bool> GetMouseButtonChanges(int button);

  int touchCount();
  Touch GetTouch(int index);  // 0 .. touchCount()-1

  std::vector<std::string> GetJoystickNames();        // connected controllers, oldest first
  bool GetControllerButton(ControllerButton button);  // on any controller
  bool GetControllerButtonDown(ControllerButton button);
  bool GetControllerButtonUp(ControllerButton button);
  bool GetControllerDirection(ControllerDirection direction);  // d-pad, or left stick past half

  Vector3 acceleration();
  bool hasTiltSensor();  // whether acceleration() follows a real sensor

  static constexpr float kAxisSensitivity = 3;  // keys' axis speed toward the pressed value
  static constexpr float kAxisGravity = 3;      // and back to rest
  static constexpr float kStickDeadZone = 0.19f;
  static constexpr float kMouseAxisScale = 0.1f;

 private:
  static constexpr int kKeySlots = 512;
  static constexpr int kMouseButtons = 5;
  static constexpr int kButtons = static_cast<int>(ControllerButton::Count);
  static constexpr int kAxes = static_cast<int>(ControllerAxis::Count);

  struct Controller {
    int id;
    std::string name;
    std::bitset<kButtons> held, down, up;
    float axes[kAxes] = {};
  };
  struct TouchSlot {
    Touch touch;
    bool endPending = false;  // lifted in the frame it began: Began now, Ended next frame
    TouchPhase endPhase = TouchPhase::Ended;
  };
  enum class Axis { Horizontal, Vertical, MouseX, MouseY, Unknown };

  void Apply();  // runs the queued events
  void Post(std::function<void()> event) { queue_.push_back(std::move(event)); }
  static Axis AxisByName(std::string_view name);
  void ReportUnknownAxis(std::string_view name);
  float DigitalAxis(Axis axis);  // keys and d-pad: -1, 0 or 1
  float StickAxis(Axis axis);    // the most deflected controller stick, up positive
  void StepSmoothing(float dt);
  void EndTouch(int fingerId, TouchPhase phase);
  Controller* FindController(int id);
  TouchSlot* FindTouch(int fingerId);  // the finger's touch that has not been lifted
  static bool Lifted(const TouchSlot& t);

  std::vector<std::function<void()>> queue_;
  std::bitset<kKeySlots> keysHeld_, keysDown_, keysUp_;
  std::bitset<kMouseButtons> mouseHeld_, mouseDown_, mouseUp_;
  std::vector<bool> mouseChanges_[kMouseButtons];
  Vector2 mousePosition_{0, 0};
  Vector2 mouseDelta_{0, 0};
  std::vector<TouchSlot> touches_;
  std::vector<Controller> controllers_;
  std::bitset<kButtons> removedUps_;  // releases on controllers unplugged in this frame
  Vector3 acceleration_{0, 0, 0};
  bool tiltSensor_ = false;
  float smoothed_[2] = {0, 0};  // Horizontal, Vertical from keys and d-pad
  float frameSeconds_ = 0;
  unsigned long frame_ = 0;
  unsigned long smoothedFrame_ = 0;  // the frame whose time the smoothing has taken in
  std::set<std::string, std::less<>> reportedAxes_;
};

}  // namespace spokes
