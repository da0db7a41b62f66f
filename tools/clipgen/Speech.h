#pragma once
// Spoken clips from the espeak-ng program: it is run directly (no shell) to write a WAV file,
// which is then trimmed of its leading and trailing silence and levelled.
#include <string>

#include "engine/audio/SoundData.h"

namespace spokes::clipgen {

// Speaks `text` with the espeak-ng executable at `program`, using `scratchPath` for its output.
bool Speak(const std::string& program, const std::string& text, const std::string& scratchPath,
           SoundData& out, std::string& error);

// Cuts leading and trailing samples quieter than `threshold`, then scales the peak to `peak`.
void TrimAndLevel(SoundData& sound, float threshold, float peak);

}  // namespace spokes::clipgen
