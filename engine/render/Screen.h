#pragma once
// The size of the window the game draws into, in pixels. Headless runs keep the default 1280x720
// (the UI's reference size) so layout is the same as in a default window.
namespace spokes::Screen {

int width();
int height();
float aspect();
void SetSize(int width, int height);  // the windowed backend, on start and on every resize
void Reset();  // back to 1280x720 when the window goes, so no size outlives it

}  // namespace spokes::Screen
