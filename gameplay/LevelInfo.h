#pragma once
// LevelInfo: the description every level object carries (stunt courses, the free-ride world and
// each off-road level scene): where the bicycle starts, the time limit, where the bicycle and the
// camera go once the level is completed, and the computer riders of a race.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace spokes {

class LevelInfo : public Behaviour {
  SPOKES_COMPONENT(LevelInfo)
 public:
  int levelTime = 0;         // seconds; off-road levels get 300 whatever this says
  Ref<Transform> startPos;   // where the bicycle is spawned (off-road levels)
  Ref<Transform> endPos;     // where the bicycle is put once the level is completed
  Ref<GameObject> endOfCam;  // its first child is the camera anchor of the completion view
  std::vector<std::string> aiBicyclesNames;         // templates of the computer riders' bicycles
  std::vector<Ref<Transform>> aiBicyclesPositions;  // their start points, same order
  // The objective typed at the start of this level in Offroad and in OffroadRacing; left empty,
  // the gameplay scene's own text is typed.
  std::string objective, raceObjective;

  // The registered LevelInfo; with none registered (or it was destroyed), the first one found
  // in the loaded scenes, which is then registered. Never creates one.
  static LevelInfo* Instance();

  void Fields(FieldVisitor& v) override;

 private:
  static inline Ref<LevelInfo> _instance;
};

}  // namespace spokes
