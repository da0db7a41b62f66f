/*
 * Blends the base-2 logarithms of the two side ratios and raises two to the result.
 */
#include "engine/ui/CanvasScale.h"

#include <algorithm>
#include <cmath>

namespace spokes {

float CanvasScaleFactor(Vector2 screen, Vector2 reference, float match) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  const float t = std::clamp(match, 0.0f, 1.0f);
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  // A 2560x720 window against 1280x720 at match 0.5 has logs 1 and 0, giving exp2(0.5), about
  // 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * t);
}

}  // namespace spokes
