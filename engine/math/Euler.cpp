#include "engine/math/Euler.h"

#include <cmath>

namespace spokes {
namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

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
  return glm::angleAxis(degrees * kDegToRad, axis / len);
}

Quaternion Euler(float x, float y, float z) {
  return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}

Vector3 EulerAngles(const Quaternion& qIn) {
  Quaternion q = glm::normalize(qIn);
  glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
  auto at = [&](int row, int col) { return m[col][row]; };
  float sinX = -at(1, 2);
  sinX = std::fmax(-1.0f, std::fmin(1.0f, sinX));
  float x = std::asin(sinX);
  float y, z;
  if (std::fabs(sinX) < 0.9999995f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {  // gimbal lock: put all of the remaining turn into the heading
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0;
  }
  return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

}  // namespace spokes
