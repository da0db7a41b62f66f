#pragma once
// The game's view of the keyboard, mouse, touch screen, controllers and tilt sensor, in the
// engine's usual spelling (Input::GetKeyDown(KeyCode::Space), Input::GetAxisRaw("Horizontal")).
// All of it reads the one InputState that the backends feed; see InputState.h for the rules.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputState.h"

namespace spokes::Input {

InputState& state();  // the process's input; backends and tests feed it
// Starts a frame (InputSystem calls it first thing in every frame, before any events are pumped).
void BeginFrame();

inline bool GetKey(KeyCode key) {
  return state().GetKey(key);
}
inline bool GetKeyDown(KeyCode key) {
  return state().GetKeyDown(key);
}
inline bool GetKeyUp(KeyCode key) {
  return state().GetKeyUp(key);
}
inline bool anyKey() {
  return state().anyKey();
}
inline bool anyKeyDown() {
  return state().anyKeyDown();
}
inline float GetAxis(std::string_view name) {
  return state().GetAxis(name);
}
inline float GetAxisRaw(std::string_view name) {
  return state().GetAxisRaw(name);
}
inline Vector2 mousePosition() {
  return state().mousePosition();
}
inline bool GetMouseButton(int button) {
  return state().GetMouseButton(button);
}
inline bool GetMouseButtonDown(int button) {
  return state().GetMouseButtonDown(button);
}
inline bool GetMouseButtonUp(int button) {
  return state().GetMouseButtonUp(button);
}
inline int touchCount() {
  return state().touchCount();
}
inline Touch GetTouch(int index) {
  return state().GetTouch(index);
}
inline std::vector<std::string> GetJoystickNames() {
  return state().GetJoystickNames();
}
inline bool GetControllerButton(ControllerButton b) {
  return state().GetControllerButton(b);
}
inline bool GetControllerButtonDown(ControllerButton b) {
  return state().GetControllerButtonDown(b);
}
inline bool GetControllerButtonUp(ControllerButton b) {
  return state().GetControllerButtonUp(b);
}
inline bool GetControllerDirection(ControllerDirection d) {
  return state().GetControllerDirection(d);
}
inline Vector3 acceleration() {
  return state().acceleration();
}
inline bool hasTiltSensor() {
  return state().hasTiltSensor();
}

}  // namespace spokes::Input
