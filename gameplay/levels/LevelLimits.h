#pragma once
// The most a level recipe may ask for. Every figure is well above what a real level needs and
// well below what would make a build slow or a scene too large to load.
#include <cstddef>

namespace spokes::LevelLimits {

inline constexpr std::size_t kMaxRecipeBytes = 256 * 1024;
inline constexpr int kMaxNesting = 12;
inline constexpr int kMaxLevelTime = 7200;      // seconds
inline constexpr std::size_t kMaxPieces = 300;  // per course line
inline constexpr std::size_t kMaxLines = 32;    // free ride
inline constexpr float kMaxPieceLength = 300;   // metres
inline constexpr int kMaxCoinsPerPiece = 40;
inline constexpr float kMaxTerrainSize = 1000;  // metres a side
inline constexpr int kMaxTerrainResolution = 257;
inline constexpr std::size_t kMaxTrackPoints = 64;
inline constexpr int kMaxLapTriggers = 32;
inline constexpr std::size_t kMaxPlacements = 32;  // mud patches, crowds, nitro... each
inline constexpr int kMaxCrowd = 40;
inline constexpr std::size_t kMaxComputerRiders = 7;  // the standings name eight places
inline constexpr std::size_t kMaxProps = 500;
inline constexpr int kMaxScatter = 600;
// A course may wander this far from the origin (it must stay over its ground).
inline constexpr float kMaxCourseExtent = 900;
// Objects in a built level, children included (the scene loader takes 20,000).
inline constexpr std::size_t kMaxObjects = 15000;

}  // namespace spokes::LevelLimits
