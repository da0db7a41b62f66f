#include "engine/math/AnimationCurve.h"

#include <algorithm>

namespace spokes {
namespace {
bool EarlierTime(const Keyframe& a, const Keyframe& b) {
  return a.time < b.time;
}

float Slope(const Keyframe& a, const Keyframe& b) {
  const float dt = b.time - a.time;
  return dt > 0.0f ? (b.value - a.value) / dt : 0.0f;
}
}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keyList) : keys(keyList) {
  SortKeys();
}

float AnimationCurve::Evaluate(float t) const {
  if (keys.empty()) return 0.0f;
  // Keys filled straight into the vector (by a scene file) may come in any order; such a curve is
  // read as if sorted rather than as a jumble of backward segments.
  if (!std::is_sorted(keys.begin(), keys.end(), EarlierTime)) {
    AnimationCurve sorted = *this;
    sorted.SortKeys();
    return sorted.Evaluate(t);
  }
  // Written as "not after" so that a NaN time reads the first value instead of leaving the range.
  if (!(t > keys.front().time)) return keys.front().value;
  if (!(t < keys.back().time)) return keys.back().value;

  // The right key is the first one later than t, so keys sharing a time never make a segment of
  // zero length: t at a step reads the step's last key.
  const auto right = std::upper_bound(keys.begin(), keys.end(), t,
                                      [](float time, const Keyframe& k) { return time < k.time; });
  const Keyframe& k1 = *right;
  const Keyframe& k0 = *(right - 1);
  const float dt = k1.time - k0.time;
  const float s = (t - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

void AnimationCurve::AddKey(const Keyframe& key) {
  keys.insert(std::upper_bound(keys.begin(), keys.end(), key, EarlierTime), key);
}

void AnimationCurve::SortKeys() {
  std::stable_sort(keys.begin(), keys.end(), EarlierTime);
}

void AnimationCurve::SmoothTangents() {
  const size_t n = keys.size();
  if (n < 2) {
    for (Keyframe& k : keys) k.inTangent = k.outTangent = 0.0f;
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    const Keyframe& before = keys[i == 0 ? 0 : i - 1];
    const Keyframe& after = keys[i + 1 == n ? n - 1 : i + 1];
    keys[i].inTangent = keys[i].outTangent = Slope(before, after);
  }
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve{{t0, v0}};
  const float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve{{t0, value}, {t1, value}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve{{t0, v0}};
  return AnimationCurve{{t0, v0}, {t1, v1}};
}

}  // namespace spokes
