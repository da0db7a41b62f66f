#pragma once
// The ride recorder: records the bicycle's pose and inputs every few frames, or plays a recording
// back onto the bicycle instead of the buttons. Recordings live in memory only.
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

namespace spokes {

struct WayPointSystem {
  enum class RecordingState { DoNothing = 0, Record = 1, Playback = 2 };

  RecordingState recordingState = RecordingState::DoNothing;
  int frameIncrement = 1;              // one sample every this many frames
  std::vector<Ref<Transform>> points;  // hand-placed poses for SetPoints
  std::vector<Vector3> bicyclePositionTransform;
  std::vector<Quaternion> bicycleRotationTransform;
  std::vector<Vector2Int> movementInstructionSet;  // x = steer, y = acceleration input
  std::vector<bool> sprintInstructionSet;
  std::vector<int> bHopInstructionSet;

  // Appends the world pose of every entry of `points`, in order, to the recorded poses.
  void SetPoints();
  // Empties the five recorded lists.
  void ClearRecording();

  void Fields(FieldVisitor& v);
};

}  // namespace spokes
