/*
 * Loads clips by name from WAV files in an ordered folder list and keeps the samples in a shared,
 * read-only buffer. A static initializer registers LoadFromFolders with Assets; the folder list is
 * built on first use and can be edited through the reference that folders() returns.
 */
#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <sstream>

#include "engine/audio/WavFile.h"
#include "engine/log/Log.h"
#include "engine/scene/SafeName.h"

namespace spokes {
namespace {

std::vector<std::string> DefaultFolders() {
  std::vector<std::string> out;
  std::stringstream list(SPOKES_CLIP_FOLDERS);
  // Empty pieces are skipped, so "a::b" gives just a and b.
  for (std::string folder; std::getline(list, folder, ':');)
    if (!folder.empty()) out.push_back(folder);
  return out;
}

const bool kLoaderRegistered = [] {
  Assets::RegisterLoader<AudioClip>(&AudioClip::LoadFromFolders);
  return true;
}();

}  // namespace

AudioClip::AudioClip(std::string clipName, SoundData data)
    : data_(std::make_shared<const SoundData>(std::move(data))) {
  name = std::move(clipName);
}

std::vector<std::string>& AudioClip::folders() {
  static std::vector<std::string> list = DefaultFolders();
  return list;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFolders(const std::string& name) {
  (void)kLoaderRegistered;
  // The name becomes part of a path, so it is checked before any folder is touched.
  if (!IsSafeContentName(name)) {
    Log::Error("audio: '{}' is not a valid clip name", name);
    return nullptr;
  }
  for (const std::string& folder : folders()) {
    const std::filesystem::path path = std::filesystem::path(folder) / (name + ".wav");
    std::error_code ec;
    // With the error_code overload an unreadable folder does not throw; the search moves on.
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    SoundData data;
    std::string error;
    // A file that is found but bad ends the search; later folders are not tried.
    if (!WavFile::Read(path.string(), data, error)) {
      Log::Error("audio: {}", error);
      return nullptr;
    }
    return std::make_shared<AudioClip>(name, std::move(data));
  }
  std::string searched;
  for (const std::string& folder : folders()) searched += (searched.empty() ? "" : ", ") + folder;
  Log::Error("audio: no clip named '{}' (looked for {}.wav in {})", name, name, searched);
  return nullptr;
}

}  // namespace spokes
