#pragma once
// A level as its recipe describes it: what the level is, never how its colliders and meshes are
// made (LevelBuilder decides that). Three kinds share one file format (README, "How to add a
// level"): a stunt course, the free-ride world, and an off-road track.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"

namespace spokes {

enum class RecipeKind { Stunt, Free, Offroad };

// One piece of a course. A piece starts where the previous one ended and says where it ends.
struct CoursePiece {
  enum class Type { Straight, Ramp, Kicker, Gap, Beam, Drop, QuarterPipe, WallRide, Turn, Finish };
  enum class Hazard { None, Water, Spikes };
  Type type = Type::Straight;
  std::string typeName;  // as written, for messages
  float length = 10;     // metres along the course (turn: along its arc)
  float rise = 0;        // ramp: height gained (negative: a slope down)
  float angle = 0;   // kicker: lip angle; quarter pipe: how far it curves up; turn: heading change
  float radius = 0;  // quarter pipe, turn
  float height = 0;  // drop: step down; gap: landing lower by this; wall ride: wall height
  float width = 0;   // 0: the course's width
  Hazard hazard = Hazard::None;
  bool leftSide = true;     // wall ride: which side the wall stands on
  int coins = 0;            // coins along the piece
  float coinOffset = 0;     // sideways from the middle (a risky side line)
  bool checkpoint = false;  // a checkpoint where the piece starts
};

// A chain of pieces from a start frame (position on the deck, heading in degrees about y).
struct CourseLine {
  Vector3 start{0, 0, 0};
  float heading = 0;
  std::vector<CoursePiece> pieces;
};

// Seeded noise ground: size x size metres, `resolution` samples a side, hills up to `height`.
struct TerrainRecipe {
  float size = 300;
  int resolution = 129;
  float height = 10;
  float featureSize = 60;  // metres between hills
  int octaves = 3;
};

struct TrackPlacement {
  float at = 0;      // fraction of the lap, 0..1 from the start line
  float length = 0;  // mud, jumps: metres along the track
  float height = 0;  // jumps
  bool leftSide = true;
  int count = 0;  // crowd: people
};

struct TrackRecipe {
  float width = 8;
  float bank = 0.3f;            // 0..1: how much corners lean inwards
  float blend = 12;             // metres over which the carved track meets the terrain
  std::vector<Vector2> points;  // closed spline control points (x, z), driven in order
  int lapTriggers = 8;
  std::vector<float> checkpoints;
  std::vector<float> nitro;
  std::vector<TrackPlacement> mud, crowds, jumps;
  std::vector<std::string>
      riders;  // computer riders' bicycle templates, grid order after the player
};

struct Prop {
  std::string type;  // tree, pine, rock, cone, fence
  Vector2 at{0, 0};
  float heading = 0;
  float scale = 1;
};

// A kit vehicle parked for the player to take (free ride).
struct VehicleOfferRecipe {
  std::string vehicle;  // template, one of the kit vehicles
  Vector2 at{0, 0};
  float heading = 0;
};

struct LevelRecipe {
  std::string name;    // the file name without ".json": Stunt0, FreeRide, Level1
  std::string source;  // the file, for messages
  RecipeKind kind = RecipeKind::Stunt;
  int levelTime = 0;
  unsigned seed = 1;
  std::string theme = "meadow";
  std::string sky = "clear";
  float width = 6;                       // course deck width
  std::vector<CourseLine> lines;         // stunt: one line from the start; free ride: any number
  std::optional<TerrainRecipe> terrain;  // free ride, off-road
  std::optional<TrackRecipe> track;      // off-road
  std::vector<Prop> props;
  std::vector<VehicleOfferRecipe> vehicles;  // free ride
  int scatter = 0;                           // seeded trees, pines and rocks away from the course
};

// The kind a recipe's text declares, read without building anything; nullopt when the text is
// not a recipe.
std::optional<RecipeKind> RecipeKindOf(const std::string& text);

// Reads a recipe's text. nullopt with `errors` filled (each naming `source`, the part and the
// field) when it is not a recipe the builder can build.
std::optional<LevelRecipe> ParseLevelRecipe(const std::string& text, const std::string& name,
                                            const std::string& source,
                                            std::vector<std::string>& errors);

}  // namespace spokes
