#pragma once
// A float curve authored as keys: between two keys the value follows a cubic Hermite segment that
// leaves the left key with its outTangent and reaches the right key with its inTangent; before the
// first key and after the last the end values hold.
#include <initializer_list>
#include <vector>

namespace spokes {

struct Keyframe {
  float time = 0, value = 0;
  float inTangent = 0, outTangent = 0;  // slopes, value per unit of time
};

class AnimationCurve {
 public:
  // Sorted by time: the constructors and AddKey keep the order. Code that fills the vector
  // directly should call SortKeys afterwards; until then Evaluate sorts a copy on every call.
  std::vector<Keyframe> keys;

  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keyList);

  float Evaluate(float t) const;     // 0 for a curve without keys
  void AddKey(const Keyframe& key);  // inserted after any keys with the same time
  void AddKey(float time, float value) { AddKey(Keyframe{time, value}); }
  void SortKeys();  // stable, so keys sharing a time (a step) keep their order
  // Fills every tangent so the curve runs smoothly through the keys: an inner key takes the slope
  // between its neighbours, an end key the slope of its one segment.
  void SmoothTangents();

  static AnimationCurve Linear(float t0, float v0, float t1, float v1);     // straight line
  static AnimationCurve Constant(float t0, float t1, float value);          // flat
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);  // flat at both ends
};

}  // namespace spokes
