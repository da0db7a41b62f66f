/*
 * Translates SDL events into calls on the shared InputState. Init starts the controller and sensor
 * subsystems and opens an accelerometer, HandleEvent is then given the events one by one, and
 * Shutdown closes what was opened. The Backend singleton holds the open handles, the finger
 * numbering and the choice of tilt source between these calls. The conversion helpers answer an
 * unmapped key, button or axis with a value meant to be ignored, so HandleEvent passes their
 * results on without checking them.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <map>

#include "engine/input/Input.h"
#include "engine/log/Log.h"

namespace spokes::SdlInput {
namespace {

struct Backend {
  // Owns the open handles, keyed by the instance id that later events carry.
  std::map<SDL_JoystickID, SDL_GameController*> controllers;
  // SDL's finger ids are large and per touch device; the game wants small stable numbers.
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;
  // Null when the device has no accelerometer open, which is also what lets a controller's sensor
  // through.
  SDL_Sensor* accelerometer = nullptr;
  // SDL's instance ids are never negative, so -1 matches no event.
  SDL_SensorID accelerometerId = -1;
  // The controller whose accelerometer steers when the device has none of its own.
  SDL_JoystickID tiltController = -1;
  // The subsystems Init managed to start, so that Shutdown quits those and no others.
  Uint32 subsystems = 0;
};

Backend& B() {
  static Backend backend;
  return backend;
}

// Letters, digits and function keys are mapped by offset, which needs both enumerations to run in
// the same order without gaps: SDLK_c is two past SDLK_a and becomes KeyCode::A + 2. Keycodes
// follow the keyboard layout, not the physical position.
KeyCode FromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    default:
      return KeyCode::None;
  }
}

int MouseButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    case SDL_BUTTON_X1:
      return 3;
    case SDL_BUTTON_X2:
      return 4;
    default:
      // InputState's range check drops -1, so further mouse buttons do nothing.
      return -1;
  }
}

ControllerButton FromSdl(SDL_GameControllerButton b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return ControllerButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return ControllerButton::B;
    case SDL_CONTROLLER_BUTTON_X:
      return ControllerButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return ControllerButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return ControllerButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return ControllerButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
      return ControllerButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return ControllerButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return ControllerButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return ControllerButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return ControllerButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return ControllerButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return ControllerButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return ControllerButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return ControllerButton::DpadRight;
    default:
      // InputState ignores Count, so buttons without a mapping are dropped there.
      return ControllerButton::Count;
  }
}

ControllerAxis FromSdl(SDL_GameControllerAxis a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return ControllerAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return ControllerAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return ControllerAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return ControllerAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return ControllerAxis::TriggerLeft;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return ControllerAxis::TriggerRight;
    default:
      return ControllerAxis::Count;
  }
}

// Touch coordinates come normalised to the window; the game wants window pixels.
Vector2 TouchPixels(const SDL_TouchFingerEvent& f) {
  SDL_Window* w = SDL_GetWindowFromID(f.windowID);
  // Falls back to the focused window when the event names none. With no window at all the size
  // stays 0 and the touch lands at (0, 0). In a window 1280 wide, x = 0.5 becomes 640.
  if (!w) w = SDL_GetKeyboardFocus();
  int width = 0, height = 0;
  if (w) SDL_GetWindowSize(w, &width, &height);
  return {f.x * static_cast<float>(width), f.y * static_cast<float>(height)};
}

// Finds the small number given to an SDL finger, or assigns one if allowed. With 0 and 2 in use, a
// new finger gets 1. Moves and lifts do not allocate, so a finger whose press was never seen gives
// -1 and is skipped.
int FingerId(const SDL_TouchFingerEvent& f, bool allocate) {
  auto key = std::make_pair(f.touchId, f.fingerId);
  auto& fingers = B().fingers;
  if (auto it = fingers.find(key); it != fingers.end()) return it->second;
  if (!allocate) return -1;
  int id = 0;  // the lowest number not in use, as phones number their touches
  while (
      std::any_of(fingers.begin(), fingers.end(), [id](const auto& e) { return e.second == id; }))
    ++id;
  fingers[key] = id;
  return id;
}

void ReleaseFinger(const SDL_TouchFingerEvent& f) {
  B().fingers.erase({f.touchId, f.fingerId});
}

void OpenController(int deviceIndex) {
  SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
  if (!gc) {
    Log::Warn("input: cannot open controller {}: {}", deviceIndex, SDL_GetError());
    return;
  }
  // The device index is only good for opening, as it shifts when devices come and go; the instance
  // id stays the same while the controller is connected.
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
  if (B().controllers.count(id)) {
    // SDL counts opens of the same device, so this undoes the second open and leaves the stored
    // handle usable.
    SDL_GameControllerClose(gc);  // already open (SDL reports each device once; be safe)
    return;
  }
  B().controllers[id] = gc;
  // The first controller whose accelerometer can be switched on becomes the tilt source, and later
  // ones are not asked while it holds that place. It is recorded even if the device has its own
  // sensor, which takes precedence when updates arrive.
  if (B().tiltController < 0 && SDL_GameControllerHasSensor(gc, SDL_SENSOR_ACCEL) &&
      SDL_GameControllerSetSensorEnabled(gc, SDL_SENSOR_ACCEL, SDL_TRUE) == 0) {
    B().tiltController = id;
    Input::state().SetTiltSensorPresent(true);
  }
  // SDL may return null for a controller without a known name, hence the fallback text.
  const char* name = SDL_GameControllerName(gc);
  Input::state().ControllerAdded(id, name ? name : "Controller");
  Log::Info("input: controller \"{}\" connected", name ? name : "Controller");
}

void CloseController(SDL_JoystickID id) {
  auto it = B().controllers.find(id);
  // Removal can be reported for a controller that never opened, and then there is nothing to undo.
  if (it == B().controllers.end()) return;
  SDL_GameControllerClose(it->second);
  B().controllers.erase(it);
  Input::state().ControllerRemoved(id);
  if (B().tiltController == id) {
    B().tiltController = -1;
    // The device's own accelerometer, if open, still counts as a tilt sensor after the controller
    // has gone.
    Input::state().SetTiltSensorPresent(B().accelerometer != nullptr);
  }
}

}  // namespace

bool Init() {
  Backend& b = B();
  bool ok = true;
  for (Uint32 sub :
       {static_cast<Uint32>(SDL_INIT_GAMECONTROLLER), static_cast<Uint32>(SDL_INIT_SENSOR)}) {
    // Calling Init again skips what already runs and retries only what failed.
    if (b.subsystems & sub) continue;
    if (SDL_InitSubSystem(sub) == 0) {
      b.subsystems |= sub;
    } else {
      Log::Warn("input: {} unavailable: {}", sub == SDL_INIT_SENSOR ? "sensors" : "controllers",
                SDL_GetError());
      // A failure does not stop the loop, so controllers can work without sensors and the other
      // way round; false means at least one of them is missing.
      ok = false;
    }
  }
  // Controllers present at start arrive as SDL_CONTROLLERDEVICEADDED events; the accelerometer
  // has no such event, so it is opened here.
  if ((b.subsystems & SDL_INIT_SENSOR) && !b.accelerometer) {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
      if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
      // Takes the first accelerometer that opens; one that fails leaves the pointer null and the
      // search goes on.
      if ((b.accelerometer = SDL_SensorOpen(i))) {
        b.accelerometerId = SDL_SensorGetInstanceID(b.accelerometer);
        Input::state().SetTiltSensorPresent(true);
        break;
      }
    }
  }
  return ok;
}

void Shutdown() {
  Backend& b = B();
  for (auto& [id, gc] : b.controllers) {
    SDL_GameControllerClose(gc);
    // Queues the removal so that buttons still held count as released for the game.
    Input::state().ControllerRemoved(id);
  }
  b.controllers.clear();
  b.fingers.clear();
  if (b.accelerometer) SDL_SensorClose(b.accelerometer);
  b.accelerometer = nullptr;
  b.accelerometerId = -1;
  b.tiltController = -1;
  Input::state().SetTiltSensorPresent(false);
  // Comes after the handles are closed, since they belong to the subsystems being shut down.
  if (b.subsystems) SDL_QuitSubSystem(b.subsystems);
  b.subsystems = 0;
}

void HandleEvent(const SDL_Event& e) {
  InputState& in = Input::state();
  switch (e.type) {
    case SDL_KEYDOWN:
      // SDL repeats the press while a key is held; only the first one matters here.
      if (!e.key.repeat) in.KeyDown(FromSdl(e.key.keysym.sym));
      break;
    case SDL_KEYUP:
      in.KeyUp(FromSdl(e.key.keysym.sym));
      break;
    case SDL_MOUSEMOTION:
      in.MouseMotion({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
                     {static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)});
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Sets the pointer to where the click happened before the press is queued. The delta is zero
      // because motion events already account for the movement.
      in.MouseMotion({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, {0, 0});
      in.MouseButtonDown(MouseButton(e.button.button));
      break;
    case SDL_MOUSEBUTTONUP:
      in.MouseMotion({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, {0, 0});
      in.MouseButtonUp(MouseButton(e.button.button));
      break;
    case SDL_FINGERDOWN:
      in.TouchDown(FingerId(e.tfinger, true), TouchPixels(e.tfinger));
      break;
    case SDL_FINGERMOTION:
      if (int id = FingerId(e.tfinger, false); id >= 0) in.TouchMove(id, TouchPixels(e.tfinger));
      break;
    case SDL_FINGERUP:
      if (int id = FingerId(e.tfinger, false); id >= 0) {
        // The lift carries a last position, which must be queued before TouchUp because a lifted
        // touch no longer accepts moves. The number is freed last, once both calls have used it.
        in.TouchMove(id, TouchPixels(e.tfinger));
        in.TouchUp(id);
        ReleaseFinger(e.tfinger);
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // In this event "which" is a device index, while the other controller events carry an
      // instance id.
      OpenController(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      CloseController(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      in.ControllerButtonDown(e.cbutton.which,
                              FromSdl(static_cast<SDL_GameControllerButton>(e.cbutton.button)));
      break;
    case SDL_CONTROLLERBUTTONUP:
      in.ControllerButtonUp(e.cbutton.which,
                            FromSdl(static_cast<SDL_GameControllerButton>(e.cbutton.button)));
      break;
    case SDL_CONTROLLERAXISMOTION:
      // SDL's range is uneven: -32768 / 32767 is slightly below -1, so it is clamped. Triggers run
      // from 0 to 32767 and give 0..1.
      in.ControllerAxisMoved(e.caxis.which,
                             FromSdl(static_cast<SDL_GameControllerAxis>(e.caxis.axis)),
                             std::clamp(e.caxis.value / 32767.f, -1.f, 1.f));
      break;
    case SDL_SENSORUPDATE:
      // SDL reports m/s² with +z out of a screen lying face up; the game expects g with a
      // face-up device reading (0, 0, -1).
      if (e.sensor.which == B().accelerometerId) {
        // Dividing by the negative of gravity changes the unit and flips the direction in one
        // step: (0, 0, 9.80665) becomes (0, 0, -1).
        in.SetAcceleration(Vector3{e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]} /
                           -SDL_STANDARD_GRAVITY);
      }
      break;
    case SDL_CONTROLLERSENSORUPDATE:
      // Controllers report m/s² like the device's sensor; the device's own sensor wins.
      if (e.csensor.sensor == SDL_SENSOR_ACCEL && !B().accelerometer &&
          e.csensor.which == B().tiltController) {
        in.SetAcceleration(Vector3{e.csensor.data[0], e.csensor.data[1], e.csensor.data[2]} /
                           -SDL_STANDARD_GRAVITY);
      }
      break;
    default:
      break;
  }
}

}  // namespace spokes::SdlInput
