#pragma once
// The game's sound clips: what each one is called (its asset name) and how it is made.
#include <string>
#include <vector>

#include "engine/audio/SoundData.h"

namespace spokes::clipgen {

// Asset names of the synthesised effects.
const std::vector<std::string>& EffectNames();
// Asset names of the countdown's spoken words, in the order they are heard.
const std::vector<std::string>& CountdownNames();
// The text spoken for a countdown clip ("go" for "go").
std::string CountdownText(const std::string& name);

// Synthesises an effect; an unknown name gives an empty sound.
SoundData MakeEffect(const std::string& name);
// The stand-in for a countdown word when no speech synthesiser is installed: a beep, higher for
// "go".
SoundData MakeCountdownTone(const std::string& name);

}  // namespace spokes::clipgen
