#pragma once
// The play mode, stored under "Mode".
namespace spokes {

enum class GameMode { Free = 0, Stunts = 1, Offroad = 2, OffroadRacing = 3 };

}  // namespace spokes
