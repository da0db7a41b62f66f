#pragma once
// The engine's clock. Game time is scaled by timeScale (0 = paused: no fixed steps, game-time
// waits and delayed calls stand still); real time and frame counting go on regardless.
#include <cstdint>

namespace spokes {

struct TimeState {
  double time = 0;  // game time since start (fixed time inside fixed steps)
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;
  double fixedTime = 0;  // game time up to the last fixed step
  float deltaTime = 0;   // scaled frame time, capped at maximumDeltaTime
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  float timeScale = 1;
  uint64_t frameCount = 0;  // frames since the program started (1 during the first)
  bool inFixedStep = false;
};

namespace Time {
double time();      // inside FixedUpdate: the fixed step's time
float deltaTime();  // inside FixedUpdate: fixedDeltaTime
float unscaledDeltaTime();
double unscaledTime();
float fixedDeltaTime();
void SetFixedDeltaTime(float dt);
float timeScale();
void SetTimeScale(float scale);
uint64_t frameCount();
double realtimeSinceStartup();
float maximumDeltaTime();
}  // namespace Time

}  // namespace spokes
