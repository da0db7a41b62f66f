#pragma once
// Every persisted key of the game, with its type and the value a read gives while the key was
// never written. Every reader and writer goes through this table: `PrefKeys::kMode.Get()`,
// `PrefKeys::kVehicle.Set(2, 1)`; nothing names a key by a bare string.
#include <string>
#include <string_view>
#include <type_traits>

#include "core/GameMode.h"
#include "engine/prefs/PlayerPrefs.h"

namespace spokes {

// One key of type T (int, float or std::string).
template <class T>
struct PrefKey {
  std::string_view name;
  T absent;  // what Get returns while the key was never written

  T Get() const { return Read(std::string(name), absent); }
  bool Set(const T& value) const { return Write(std::string(name), value); }
  bool Exists() const { return PlayerPrefs::HasKey(name); }
  // Writes the absent value unless the key holds one already (a setting's first start).
  void WriteIfAbsent() const {
    if (!Exists()) Set(absent);
  }

  static T Read(const std::string& key, const T& absent) {
    if constexpr (std::is_same_v<T, int>)
      return PlayerPrefs::GetInt(key, absent);
    else if constexpr (std::is_same_v<T, float>)
      return PlayerPrefs::GetFloat(key, absent);
    else
      return PlayerPrefs::GetString(key, absent);
  }
  static bool Write(const std::string& key, const T& value) {
    if constexpr (std::is_same_v<T, int>)
      return PlayerPrefs::SetInt(key, value);
    else if constexpr (std::is_same_v<T, float>)
      return PlayerPrefs::SetFloat(key, value);
    else
      return PlayerPrefs::SetString(key, value);
  }
};

// A family of keys named by a prefix followed by an index in decimal ("Vehicle2").
template <class T>
struct IndexedPrefKey {
  std::string_view prefix;
  T absent;

  std::string Name(int index) const { return std::string(prefix) + std::to_string(index); }
  T Get(int index) const { return PrefKey<T>::Read(Name(index), absent); }
  bool Set(int index, const T& value) const { return PrefKey<T>::Write(Name(index), value); }
};

namespace PrefKeys {

// Progress (DatabaseManager).
inline constexpr PrefKey<int> kMode{"Mode", 0};                  // a GameMode
inline constexpr PrefKey<int> kCurrentLevel{"CurrentLevel", 0};  // in the current mode's numbering
inline constexpr PrefKey<int> kCurrentVehicle{"CurrentVehicle", 0};
inline constexpr PrefKey<int> kLevelsUnlocked{"LevelsUnlocked", 0};  // unlock value of Stunts
inline constexpr PrefKey<int> kLevelsUnlockedOffRoad{"LevelsUnlockedOffRoad", 0};
inline constexpr PrefKey<int> kLevelsUnlockedOffRoadRacing{"LevelsUnlockedOffRoadRacing", 0};
// The key holding a level-based mode's unlock value; none for Free or an unknown mode.
inline const PrefKey<int>* UnlockKeyOf(int mode) {
  switch (static_cast<GameMode>(mode)) {
    case GameMode::Stunts:
      return &kLevelsUnlocked;
    case GameMode::Offroad:
      return &kLevelsUnlockedOffRoad;
    case GameMode::OffroadRacing:
      return &kLevelsUnlockedOffRoadRacing;
    default:
      return nullptr;
  }
}
inline constexpr IndexedPrefKey<int> kVehicle{"Vehicle", 0};  // 1 once bicycle N was bought

// Coins: the wallet (Data_Container only) and the coin store's separate counter.
inline constexpr PrefKey<int> kCurrency{"Currency", 0};
inline constexpr PrefKey<int> kCoins{"Coins", 0};

// Settings. "Sound" and "Controls" are written with these values by the main menu's first start.
inline constexpr PrefKey<float> kSound{"Sound", 1.0f};   // master volume
inline constexpr PrefKey<int> kControls{"Controls", 0};  // 0 buttons, 1 tilt, 2 steering wheel
inline constexpr PrefKey<int> kQualityLevel{"QualityLevel", 2};  // 1 low, 2 medium, 3 high
inline constexpr PrefKey<int> kPrivacyPolicy{"PrivacyPolicy", 0};
inline constexpr PrefKey<float> kSoundVolume{"SoundVolume", 1.0f};      // sound-effects channel
inline constexpr PrefKey<float> kButtonOpacity{"ButtonOpacity", 1.0f};  // riding buttons, 0..1
inline constexpr PrefKey<float> kButtonSize{"ButtonSize", 1.0f};        // riding buttons' scale
inline constexpr PrefKey<int> kFullscreen{"Fullscreen", 0};             // 1 fullscreen, 0 a window
inline constexpr PrefKey<float> kResolutionScale{"ResolutionScale", 1.0f};  // of the 3D picture

// Advertising consent.
inline constexpr PrefKey<int> kIsConsentSetted{"IsConsentSetted", 0};
inline constexpr PrefKey<int> kConsentValue{"ConsentValue", 0};  // 1 given, 0 refused

// Rewards and achievements, per video offer or achievement id.
inline constexpr IndexedPrefKey<int> kGetWatchVideo{"GetWatchVideo", 0};
inline constexpr IndexedPrefKey<int> kIsUnlocked{"isUnlocked", 0};
inline constexpr IndexedPrefKey<int> kIsAchievementClaimed{"isAchievementClaimed", 0};
inline constexpr IndexedPrefKey<int> kProgress{"Progress", 0};  // count of a progress achievement
// Daily rewards: the calendar day (days since 1970-01-01, local time) of the last claim, and how
// many days of the 7-day run that claim completed (1..7).
inline constexpr PrefKey<int> kDailyRewardLastDay{"DailyRewardLastDay", -1};
inline constexpr PrefKey<int> kDailyRewardStreak{"DailyRewardStreak", 0};

}  // namespace PrefKeys
}  // namespace spokes
