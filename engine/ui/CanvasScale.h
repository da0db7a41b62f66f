#pragma once
// How big a canvas unit is on this window. The UI is authored for a reference resolution; on
// other windows it grows or shrinks by a blend of the width and height ratios taken in log space,
// so that halving one side and doubling the other leaves the size alone at match 0.5.
#include "engine/math/MathTypes.h"

namespace spokes {

// Pixels per canvas unit. match 0 follows the width, 1 the height; a window or reference with a
// side of zero (a minimised window) gives 1 rather than zero or infinity.
float CanvasScaleFactor(Vector2 screenPixels, Vector2 referenceResolution,
                        float matchWidthOrHeight);

}  // namespace spokes
