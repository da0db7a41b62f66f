/*
 * Free functions over the current engine's TimeState, fetched anew on each call; during a fixed
 * step, time and deltaTime give the fixed values instead.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace spokes::Time {

namespace {
TimeState& T() {
  return Engine::Current().time();
}
}  // namespace

double time() {
  return T().inFixedStep ? T().fixedTime : T().time;
}
float deltaTime() {
  return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime;
}
float unscaledDeltaTime() {
  return T().unscaledDeltaTime;
}
double unscaledTime() {
  return T().unscaledTime;
}
float fixedDeltaTime() {
  return T().fixedDeltaTime;
}
void SetFixedDeltaTime(float dt) {
  // Zero or negative steps are ignored and the old value stays.
  if (dt > 0) T().fixedDeltaTime = dt;
}
float timeScale() {
  return T().timeScale;
}
void SetTimeScale(float scale) {
  // Negative scales become 0, which pauses game time.
  T().timeScale = scale < 0 ? 0 : scale;
}
uint64_t frameCount() {
  return T().frameCount;
}
double realtimeSinceStartup() {
  return T().realtimeSinceStartup;
}
float maximumDeltaTime() {
  return T().maximumDeltaTime;
}

}  // namespace spokes::Time
