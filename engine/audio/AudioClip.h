#pragma once
// A sound clip: decoded samples shared by every source that plays it. Scene files name clips
// ("clip": "click"); the loader reads <name>.wav from the clip folders, generated clips first.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundData.h"
#include "engine/core/Asset.h"

namespace spokes {

class AudioClip : public Asset {
 public:
  AudioClip(std::string clipName, SoundData data);

  const std::shared_ptr<const SoundData>& data() const { return data_; }
  float length() const { return data_->lengthSeconds(); }  // seconds
  int frequency() const { return data_->sampleRate; }
  int channels() const { return data_->channels; }
  int samples() const { return static_cast<int>(data_->frameCount()); }  // frames

  // Reads <name>.wav from the first clip folder that has it; nullptr (logged) when none does or
  // the file is bad. Assets::Load<AudioClip>(name) uses this and keeps one clip per name.
  static std::shared_ptr<AudioClip> LoadFromFolders(const std::string& name);
  // Where clips are looked for, in order: the build's generated clips, then content/audio/.
  static std::vector<std::string>& folders();

 private:
  std::shared_ptr<const SoundData> data_;
};

}  // namespace spokes
