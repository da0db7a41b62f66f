/*
 * Gets a spoken clip by running an external program that writes a WAV file, then reading that file
 * back. Speak starts the program, waits for it, loads and deletes the scratch file, and passes the
 * samples to TrimAndLevel. Each failure returns false with a message in error.
 */
#include "tools/clipgen/Speech.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/audio/WavFile.h"

extern char** environ;

namespace spokes::clipgen {

bool Speak(const std::string& program, const std::string& text, const std::string& scratchPath,
           SoundData& out, std::string& error) {
  // The "--" ends the options, so text starting with a dash is still spoken. The argv pointers
  // refer into these strings, so args must stay unchanged until the spawn.
  std::vector<std::string> args = {program, "-w", scratchPath, "--", text};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    // posix_spawn returns its error number instead of setting errno.
    error = "cannot run " + program + ": " + std::strerror(rc);
    return false;
  }
  int status = 0;
  // A signal can interrupt the wait, which is then simply repeated.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      error = "cannot wait for " + program + ": " + std::strerror(errno);
      return false;
    }
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = program + " failed on \"" + text + "\"";
    return false;
  }
  bool ok = WavFile::Read(scratchPath, out, error);
  std::remove(scratchPath.c_str());
  if (!ok) return false;
  TrimAndLevel(out, 0.01f, 0.9f);
  if (out.samples.empty()) {
    error = program + " produced only silence for \"" + text + "\"";
    return false;
  }
  return true;
}

void TrimAndLevel(SoundData& sound, float threshold, float peak) {
  auto loud = [threshold](float s) { return std::abs(s) >= threshold; };
  const std::size_t ch = static_cast<std::size_t>(std::max(1, sound.channels));
  auto first = std::find_if(sound.samples.begin(), sound.samples.end(), loud);
  // Stopping here on silence also keeps the division by loudest below from being by zero, given a
  // positive threshold.
  if (first == sound.samples.end()) {
    sound.samples.clear();
    return;
  }
  auto last = std::find_if(sound.samples.rbegin(), sound.samples.rend(), loud).base();
  // Keep whole frames.
  std::size_t begin = static_cast<std::size_t>(first - sound.samples.begin()) / ch * ch;
  // Rounds up where begin rounds down: in stereo, loud samples 3 to 6 keep 2 to 7.
  std::size_t end = (static_cast<std::size_t>(last - sound.samples.begin()) + ch - 1) / ch * ch;
  sound.samples = std::vector<float>(sound.samples.begin() + begin, sound.samples.begin() + end);
  float loudest = 0;
  for (float s : sound.samples) loudest = std::max(loudest, std::abs(s));
  for (float& s : sound.samples) s *= peak / loudest;
}

}  // namespace spokes::clipgen
