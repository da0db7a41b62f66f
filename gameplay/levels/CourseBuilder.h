#pragma once
// Lays a chain of course pieces (straight, ramp, kicker, gap, beam, drop, quarter pipe, wall
// ride, turn, finish) as scene objects: decks standing on blocks down to the course's base, the
// pieces' coins, checkpoints and hazards, the finish with its end point and end camera, and the
// racing line through it all. A gap is checked against ballistics: a course that no bicycle can
// clear is refused.
#include <string>
#include <vector>

#include "gameplay/levels/CourseFrame.h"
#include "gameplay/levels/LevelLook.h"
#include "gameplay/levels/LevelRecipe.h"
#include "gameplay/levels/RacingLine.h"
#include "gameplay/levels/SceneJson.h"

namespace spokes {

struct CourseSettings {
  std::string where;   // message prefix: "content/levels/Stunt1.json: " (+ "line 2, ")
  std::string prefix;  // object name prefix for lines of the free ride ("" or "Line2 ")
  float width = 6;     // the decks' width, unless a piece says otherwise
  float base = 0;      // blocks reach down to this height (the ground or the lake bed)
  const LevelTheme* theme = nullptr;
  bool requireFinish = true;  // stunt courses end with exactly one finish
  bool lake = false;          // a "Fail" lake lies under the whole course: gaps need no pools
};

struct CourseBuild {
  std::vector<SceneJson::Json> objects;  // everything the course is made of
  RacingLine line;
  std::vector<Vector3> centre;  // the course's middle, start to end (for carving ground flat)
  CourseFrame end;
  bool finished = false;
  Vector2 min{0, 0}, max{0, 0};  // the area the course covers (x, z)
};

// The highest take-off speed a course may ask for (metres per second): the fastest bicycles
// reach it when the rider sprints.
inline constexpr float kMaxTakeOffSpeed = 12;

// Lays `line`; false (with errors naming the piece by index and kind, and the field) when a piece
// cannot follow the one before it or a gap cannot be cleared.
bool LayCourse(const CourseLine& line, const CourseSettings& settings, CourseBuild& out,
               std::vector<std::string>& errors);

}  // namespace spokes
