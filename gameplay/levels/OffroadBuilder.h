#pragma once
// Off-road tracks: a seeded height field with the track's closed spline carved into it (flat
// across, banked in corners, blended into the hills), and everything placed by distance along the
// track: the start line and finish, the start grid (rows of two), checkpoints, the lap-trigger
// ring, mud, nitro, crowds, jumps, the computer riders' paths and the racing line.
#include "gameplay/levels/LevelBuilder.h"

namespace spokes {

void BuildOffroad(const LevelRecipe& recipe, BuiltLevel& out);

}  // namespace spokes
