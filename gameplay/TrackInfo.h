#pragma once
// TrackInfo: placed beside LevelInfo in off-road level scenes. The computer riders' paths (path i
// belongs to rider i) and the lap checkpoints the standings count.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace spokes {

class TrackInfo : public Behaviour {
  SPOKES_COMPONENT(TrackInfo)
 public:
  std::vector<Ref<GameObject>> aIPaths;  // one closed path object per computer rider
  Ref<GameObject> firstCheckPoint;       // the first checkpoint of a lap
  Ref<GameObject> lapCheckPoints;        // its children, in order, are the lap checkpoints

  void Fields(FieldVisitor& v) override;
};

}  // namespace spokes
