#pragma once
// A game controller plugged in through SDL's virtual joysticks: its buttons and axes reach the
// game through the same events as a real pad's.
#include <SDL.h>

namespace spokes::test {

// Attaches a controller named `name` with every button and axis; its device index, or -1 (SDL's
// error says why).
inline int AttachVirtualController(const char* name) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  desc.name = name;
  return SDL_JoystickAttachVirtualEx(&desc);
}

}  // namespace spokes::test
