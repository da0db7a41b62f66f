#pragma once
// The names of the persisted keys (their types and absent values are in DatabaseManager and
// Data_Container, and in the classes that own the rest).
namespace spokes::PrefKeys {

inline constexpr const char* kMode = "Mode";
inline constexpr const char* kCurrentLevel = "CurrentLevel";
inline constexpr const char* kCurrentVehicle = "CurrentVehicle";
inline constexpr const char* kLevelsUnlocked = "LevelsUnlocked";
inline constexpr const char* kLevelsUnlockedOffRoad = "LevelsUnlockedOffRoad";
inline constexpr const char* kLevelsUnlockedOffRoadRacing = "LevelsUnlockedOffRoadRacing";
inline constexpr const char* kVehiclePrefix = "Vehicle";
inline constexpr const char* kCurrency = "Currency";
inline constexpr const char* kCoins = "Coins";
inline constexpr const char* kSound = "Sound";
inline constexpr const char* kControls = "Controls";
inline constexpr const char* kQualityLevel = "QualityLevel";
inline constexpr const char* kPrivacyPolicy = "PrivacyPolicy";
inline constexpr const char* kSoundVolume = "SoundVolume";
inline constexpr const char* kIsConsentSetted = "IsConsentSetted";
inline constexpr const char* kConsentValue = "ConsentValue";
inline constexpr const char* kGetWatchVideoPrefix = "GetWatchVideo";
inline constexpr const char* kIsUnlockedPrefix = "isUnlocked";
inline constexpr const char* kIsAchievementClaimedPrefix = "isAchievementClaimed";

}  // namespace spokes::PrefKeys
