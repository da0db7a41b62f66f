#pragma once
// Pieces of the JSON lines the headless reports print.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/math/MathTypes.h"

namespace spokes::JsonLine {

// A number with `decimals` places; JSON has no NaN or infinity, so a broken value shows as null
// instead of an unreadable line.
inline std::string Number(double v, int decimals) {
  if (!std::isfinite(v)) return "null";
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

inline std::string Vector(const Vector3& v, int decimals) {
  return "[" + Number(v.x, decimals) + ", " + Number(v.y, decimals) + ", " + Number(v.z, decimals) +
         "]";
}

}  // namespace spokes::JsonLine
