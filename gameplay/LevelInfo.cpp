/*
 * Finds the level's description on demand and remembers it, so later calls skip the search until
 * the reference goes empty. The visitor sees the base class's fields first, then these under their
 * string names.
 */
#include "gameplay/LevelInfo.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

LevelInfo* LevelInfo::Instance() {
  if (!_instance) _instance = FindObjectOfType<LevelInfo>();
  return _instance.get();
}

void LevelInfo::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("levelTime", levelTime);
  v.Field("startPos", startPos);
  v.Field("endPos", endPos);
  v.Field("endOfCam", endOfCam);
  v.Field("aiBicyclesNames", aiBicyclesNames);
  v.Field("aiBicyclesPositions", aiBicyclesPositions);
  v.Field("objective", objective);
  v.Field("raceObjective", raceObjective);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::LevelInfo);
