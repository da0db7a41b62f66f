#pragma once
// Reading and writing RIFF/WAVE files. Reads integer PCM (8, 16, 24, 32 bit) and 32-bit float,
// mono or stereo, plain or extensible headers; writes 16-bit PCM. Uses nothing but the standard
// library so that tools can compile it on its own.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/SoundData.h"

namespace spokes::WavFile {

// Decodes a whole file image. On failure returns false and puts the reason in `error`.
bool Decode(const std::vector<std::uint8_t>& bytes, SoundData& out, std::string& error);
// Encodes as 16-bit PCM; samples outside -1..1 are clamped.
std::vector<std::uint8_t> Encode(const SoundData& sound);

// File forms of the above; errors name the path.
bool Read(const std::string& path, SoundData& out, std::string& error);
bool Write(const std::string& path, const SoundData& sound, std::string& error);

}  // namespace spokes::WavFile
