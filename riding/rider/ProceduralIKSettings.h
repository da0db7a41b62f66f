#pragma once
// Tuning records of the rider's procedural posture, set on the rider template.
#include "engine/core/FieldVisitor.h"

namespace spokes {

// The gaze's slow wander.
struct NoiseProperties {
  bool useNoise = false;
  float noiseRange = 0;  // size of a random gaze offset
  float speedScale = 0;  // a held offset lasts between 1 / speedScale and 1.1 s
  void Fields(FieldVisitor& v) {
    v.Field("useNoise", useNoise);
    v.Field("noiseRange", noiseRange);
    v.Field("speedScale", speedScale);
  }
};

// How chest and hips lag behind bumps and take hard landings.
struct BodyDampingProperties {
  bool useBodyDamping = false;
  float chestDampAmount = 0, chestDampTime = 0;
  float hipDampAmount = 0, hipDampTime = 0;
  float chestCurveIn = 0;     // chest pitch per unit of chest lag
  float impactIntensity = 0;  // how far a landing pushes the three targets
  float impactDamping = 0;    // smoothing time of that push, seconds
  void Fields(FieldVisitor& v) {
    v.Field("useBodyDamping", useBodyDamping);
    v.Field("chestDampAmount", chestDampAmount);
    v.Field("chestDampTime", chestDampTime);
    v.Field("hipDampAmount", hipDampAmount);
    v.Field("hipDampTime", hipDampTime);
    v.Field("chestCurveIn", chestCurveIn);
    v.Field("impactIntensity", impactIntensity);
    v.Field("impactDamping", impactDamping);
  }
};

}  // namespace spokes
