// clipgen: writes the game's sound clips as WAV files into one folder.
//   clipgen --out DIR [--espeak PATH]
// With --espeak the countdown words are spoken by espeak-ng; without it they are beeps.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/audio/WavFile.h"
#include "tools/clipgen/Clips.h"
#include "tools/clipgen/Speech.h"

using namespace spokes;

namespace {

// Returns 2, so a caller can tell a bad command line from the 1 that main returns when a folder or
// clip fails.
int Usage() {
  std::fprintf(stderr, "usage: clipgen --out DIR [--espeak PATH]\n");
  return 2;
}

// Takes the clip name without its extension. A sound with no samples is refused before the write,
// so it counts as a failure and leaves no new file.
bool Save(const std::filesystem::path& dir, const std::string& name, const SoundData& sound) {
  std::string error;
  if (sound.samples.empty()) {
    std::fprintf(stderr, "clipgen: %s came out empty\n", name.c_str());
    return false;
  }
  if (!WavFile::Write((dir / (name + ".wav")).string(), sound, error)) {
    std::fprintf(stderr, "clipgen: %s\n", error.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out;
  std::string espeak;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option given last without its value fails the bounds test and ends in Usage(). If an
    // option is repeated, the last value wins.
    if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (arg == "--espeak" && i + 1 < argc) {
      espeak = argv[++i];
    } else {
      return Usage();
    }
  }
  if (out.empty()) return Usage();
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "clipgen: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }

  // A failure clears this flag but does not stop the loops, so one run attempts every clip and
  // reports each failure.
  bool ok = true;
  for (const std::string& name : clipgen::EffectNames())
    ok &= Save(out, name, clipgen::MakeEffect(name));
  for (const std::string& name : clipgen::CountdownNames()) {
    SoundData sound;
    if (espeak.empty()) {
      sound = clipgen::MakeCountdownTone(name);
    } else {
      std::string error;
      const std::string scratch = (out / ("." + name + ".speech.wav")).string();
      if (!clipgen::Speak(espeak, clipgen::CountdownText(name), scratch, sound, error)) {
        std::fprintf(stderr, "clipgen: %s\n", error.c_str());
        ok = false;
        // Skips Save, which would otherwise report the same clip a second time if sound were still
        // empty.
        continue;
      }
    }
    ok &= Save(out, name, sound);
  }
  return ok ? 0 : 1;
}
