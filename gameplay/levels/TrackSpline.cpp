/*
 * Turns a few control points into a dense closed polyline with a running distance for each point,
 * then answers queries by looking up a distance and interpolating. Heading is derived from points,
 * curvature from headings, and the tightest radius from curvatures. With fewer than two control
 * points the length stays 0 and PointAt returns the origin.
 */
#include "gameplay/levels/TrackSpline.h"

#include <algorithm>
#include <cmath>

namespace spokes {

namespace {

// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the tangents there.
Vector2 CatmullRom(const Vector2& p0, const Vector2& p1, const Vector2& p2, const Vector2& p3,
                   float t) {
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// Signed shortest turn from a to b: 350 to 10 gives fmod(200, 360) - 180 = 20. Adding 540 keeps
// the fmod argument positive for headings from 0 to 360.
float AngleDifference(float a, float b) {
  float d = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
  return d;
}

}  // namespace

TrackSpline::TrackSpline(const std::vector<Vector2>& points) {
  const size_t n = points.size();
  if (n < 2) return;
  for (size_t i = 0; i < n; ++i) {
    const Vector2& p0 = points[(i + n - 1) % n];
    const Vector2& p1 = points[i];
    const Vector2& p2 = points[(i + 1) % n];
    const Vector2& p3 = points[(i + 2) % n];
    const int steps = std::max(2, static_cast<int>(std::ceil(glm::length(p2 - p1) / 0.5f)));
    // t = 1 is left out because the next segment starts with that same point.
    for (int k = 0; k < steps; ++k)
      dense_.push_back(CatmullRom(p0, p1, p2, p3, static_cast<float>(k) / steps));
  }
  along_.push_back(0);
  for (size_t k = 1; k < dense_.size(); ++k)
    along_.push_back(along_.back() + glm::length(dense_[k] - dense_[k - 1]));
  length_ = along_.back() + glm::length(dense_.front() - dense_.back());
}

float TrackSpline::Wrap(float s) const {
  if (length_ <= 0) return 0;
  s = std::fmod(s, length_);
  return s < 0 ? s + length_ : s;
}

Vector2 TrackSpline::PointAt(float s) const {
  if (dense_.empty()) return {0, 0};
  s = Wrap(s);
  // along_ starts with 0 and s is not negative, so upper_bound lands past the first entry and k
  // does not underflow.
  const size_t k =
      static_cast<size_t>(std::upper_bound(along_.begin(), along_.end(), s) - along_.begin()) - 1;
  const Vector2& a = dense_[k];
  const Vector2& b = dense_[(k + 1) % dense_.size()];
  const float next = k + 1 < along_.size() ? along_[k + 1] : length_;
  const float t = next > along_[k] ? (s - along_[k]) / (next - along_[k]) : 0;
  return a + (b - a) * t;
}

float TrackSpline::HeadingAt(float s) const {
  const Vector2 d = PointAt(s + 0.75f) - PointAt(s - 0.75f);
  const float h = std::atan2(d.x, d.y) * 180.0f / 3.14159265f;
  return h < 0 ? h + 360 : h;
}

float TrackSpline::CurvatureAt(float s) const {
  constexpr float kSpan = 4;
  // A right turn of 90 degrees across the 8 m window gives 1.571 / 8 = 0.196, a radius of about
  // 5.1 m.
  return AngleDifference(HeadingAt(s - kSpan), HeadingAt(s + kSpan)) * 3.14159265f / 180.0f /
         (2 * kSpan);
}

std::vector<Vector2> TrackSpline::Walk(float step) const {
  std::vector<Vector2> out;
  // Rounding the count adjusts the step to divide the lap evenly: 100 m at step 3 gives 33 points
  // 3.03 m apart.
  const int n = std::max(3, static_cast<int>(std::round(length_ / step)));
  for (int i = 0; i < n; ++i) out.push_back(PointAt(length_ * i / n));
  return out;
}

float TrackSpline::TightestRadius() const {
  float tightest = 1e9f;
  for (float s = 0; s < length_; s += 2) {
    const float k = std::abs(CurvatureAt(s));
    if (k > 1e-6f) tightest = std::min(tightest, 1 / k);
  }
  return tightest;
}

}  // namespace spokes
