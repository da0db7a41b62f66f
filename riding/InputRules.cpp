/*
 * Per-frame arithmetic for input axes and the ride recorder. Recording and playback divide the
 * frame count by the same increment: with 3, samples fall on frames 0, 3 and 6, and playback uses
 * index 1 for frames 3 to 5.
 */
#include "riding/InputRules.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace spokes {

float SmoothAxis(float instruction, float axis, float sensitivity, float gravity, bool isRaw,
                 float unscaledDeltaTime) {
  if (isRaw) return instruction;
  if (instruction != 0.0f)
    return std::clamp(instruction * sensitivity * unscaledDeltaTime + axis, -1.0f, 1.0f);
  // The sign is set aside and only the size shrinks, so the axis stops at 0 instead of crossing
  // it.
  float sign = axis < 0.0f ? -1.0f : 1.0f;
  return std::clamp(std::fabs(axis) - unscaledDeltaTime * gravity, 0.0f, 1.0f) * sign;
}

Vector3 RoundToHundredths(const Vector3& v) {
  auto round = [](float c) { return Mathf::Round(c * 100.0f) * 0.01f; };
  return {round(v.x), round(v.y), round(v.z)};
}

bool IsRecordingFrame(uint64_t frameCount, int frameIncrement) {
  uint64_t every = static_cast<uint64_t>(std::max(frameIncrement, 1));
  return frameCount % every == 0;
}

std::optional<size_t> PlaybackSampleIndex(uint64_t frameCount, int frameIncrement,
                                          size_t sampleCount) {
  uint64_t index = frameCount / static_cast<uint64_t>(std::max(frameIncrement, 1));
  // The zero test must come first, because sampleCount - 1 is unsigned and would wrap to a huge
  // value. Five samples yield indices 0 to 3.
  if (sampleCount == 0 || index >= sampleCount - 1) return std::nullopt;
  return static_cast<size_t>(index);
}

}  // namespace spokes
