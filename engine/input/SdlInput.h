#pragma once
// SDL's events into the game's input. The window's event pump calls HandleEvent for every event;
// Init (after SDL_Init) opens the controller and sensor subsystems so that hot-plugged controllers
// and the tilt sensor report at all.
union SDL_Event;

namespace spokes::SdlInput {

bool Init();      // false (logged) when controllers are unavailable; keyboard and mouse still work
void Shutdown();  // closes controllers and the sensor
void HandleEvent(const SDL_Event& event);

}  // namespace spokes::SdlInput
