#pragma once
// The middle of an off-road track: a closed Catmull-Rom spline through the recipe's points,
// walked by distance. Everything along a track is placed by its distance from the start line.
#include <vector>

#include "engine/math/MathTypes.h"

namespace spokes {

class TrackSpline {
 public:
  // `points` (x, z), driven in order; the track closes from the last back to the first.
  explicit TrackSpline(const std::vector<Vector2>& points);

  float length() const { return length_; }
  // Point (x, z) at distance s along the track (any s: it wraps round the lap).
  Vector2 PointAt(float s) const;
  // Heading in degrees about the vertical (0 = +z, 90 = +x) at s.
  float HeadingAt(float s) const;
  // Turning rate at s in radians per metre, positive turning right.
  float CurvatureAt(float s) const;
  // The points every `step` metres round the lap (the last one before the start).
  std::vector<Vector2> Walk(float step) const;
  // The tightest turn radius on the lap, in metres.
  float TightestRadius() const;

 private:
  float Wrap(float s) const;
  std::vector<Vector2> dense_;  // about 0.5 m apart
  std::vector<float> along_;    // distance of each dense point from the start
  float length_ = 0;
};

}  // namespace spokes
