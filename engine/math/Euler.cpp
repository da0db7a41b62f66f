#include "engine/math/Euler.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace spokes {
namespace {
float Wrap360(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f) a -= 360.0f;  // fmod of a tiny negative can round up to 360
  return a;
}
}  // namespace

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  float len = glm::length(axis);
  if (len < 1e-12f) return kIdentity;
  return glm::angleAxis(degrees * Mathf::kDeg2Rad, axis / len);
}

Quaternion Euler(float x, float y, float z) {
  return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}

Vector3 EulerAngles(const Quaternion& qIn) {
  Quaternion q = glm::normalize(qIn);
  glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
  auto at = [&](int row, int col) { return m[col][row]; };
  const float sinX = -at(1, 2);
  // cos x from the other two entries of the column: atan2 keeps pitch precise near +-90, where
  // asin of sin x loses most of its digits.
  const float cosX = std::sqrt(at(0, 2) * at(0, 2) + at(2, 2) * at(2, 2));
  float x = std::atan2(sinX, cosX);
  float y, z;
  if (cosX > 3e-4f) {  // below this y and z are lost in rounding; the split is arbitrary anyway
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {  // gimbal lock: put all of the remaining turn into the heading
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0;
  }
  return {Wrap360(x * Mathf::kRad2Deg), Wrap360(y * Mathf::kRad2Deg), Wrap360(z * Mathf::kRad2Deg)};
}

}  // namespace spokes
