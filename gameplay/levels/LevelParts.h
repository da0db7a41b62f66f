#pragma once
// Parts every kind of level shares: its LevelInfo, the racing line as path nodes, the ground as
// a height field, the end camera, and scattered scenery.
#include <functional>
#include <string>
#include <vector>

#include "gameplay/levels/GroundHeights.h"
#include "gameplay/levels/LevelLook.h"
#include "gameplay/levels/LevelRandom.h"
#include "gameplay/levels/RacingLine.h"
#include "gameplay/levels/SceneJson.h"

namespace spokes {

// LevelInfo's fields: the objects with ids "start", "endPos", "endOfCam" and the computer
// riders' start points `gridIds`.
SceneJson::Json LevelInfoFields(int levelTime, const std::vector<std::string>& riders,
                                const std::vector<std::string>& gridIds);

// A path object `name` (an AIPath, id `id`) whose children "1", "2", ... (AINodes, ids
// "<id>.1", "<id>.2", ...) stand at the nodes' points, each linked to its neighbours and facing
// the next; the chain is closed, the last node leading back to the first. Computer riders' paths
// take this form; so does the racing line.
SceneJson::Json PathObject(const std::string& name, const std::string& id,
                           const std::vector<RacingNode>& nodes);

// Marks the nodes where the line must slow: those that want at least `drop` metres per second
// less than the node before them.
void MarkBraking(RacingLine& line, float drop = 1.0f);

// The ground: a height-field collider and its drawn mesh from the same samples.
SceneJson::Json TerrainObject(const GroundHeights& ground, const LevelTheme& theme);

// The world's floor: a bicycle that falls below `lowestHeight` is put back at the start.
SceneJson::Json WorldBoundObject(float lowestHeight);

// The edge of the ground: the rim the ground rises to is what a player sees; on its crest, walls
// no one sees stop whatever rides up it from going over the edge.
SceneJson::Json BorderObject(const GroundHeights& ground);

// "EndOfCam" (inactive) with its "CameraAnchor" at `eye`, looking at `target`.
SceneJson::Json EndCamera(const Vector3& eye, const Vector3& target);

// Two posts either side of a `width` wide way and a banner across at `height` (checkpoints,
// finishes, the start line), as children of `parent`.
void AddGate(SceneJson::Json& parent, float width, float height, const char* material);

// Heading (degrees about y) and pitch (degrees, positive looking down) of direction d.
float HeadingOf(const Vector3& d);
float PitchOf(const Vector3& d);

// `count` props of the theme scattered over the square of half-size `half` round the origin,
// at the ground's height, wherever `allowed(x, z)` says.
void ScatterProps(int count, float half, const std::string& mainProp, LevelRandom& random,
                  const std::function<bool(float, float)>& allowed,
                  const std::function<float(float, float)>& groundAt, SceneJson::Json& parent);

// Objects in a document's object list, children included.
int CountObjects(const SceneJson::Json& objects);

}  // namespace spokes
