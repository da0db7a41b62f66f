#pragma once
// Rules of the rider's input axes and of the ride recorder.
#include <cstdint>
#include <optional>

#include "engine/math/MathTypes.h"

namespace spokes {

// One frame of an input axis. Raw: the instruction itself. Otherwise a held instruction moves the
// axis by instruction * sensitivity * u (clamped to -1..1) and a released one lets it fall back
// toward 0 by gravity * u; u is the frame's unscaled duration, so axes move while paused too.
float SmoothAxis(float instruction, float axis, float sensitivity, float gravity, bool isRaw,
                 float unscaledDeltaTime);

// Each component rounded to 0.01 (halves to the even neighbour), as the recorder stores positions.
Vector3 RoundToHundredths(const Vector3& v);

// A recording keeps one sample per `frameIncrement` frames (values below 1 count as 1).
bool IsRecordingFrame(uint64_t frameCount, int frameIncrement);

// The recorded sample playback uses on this frame, or nullopt once the frame index has reached the
// last recorded sample (or there is nothing recorded).
std::optional<size_t> PlaybackSampleIndex(uint64_t frameCount, int frameIncrement,
                                          size_t sampleCount);

}  // namespace spokes
