#pragma once
// One finger on a touch screen, as seen during one frame.
#include "engine/math/MathTypes.h"

namespace spokes {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;             // small number, stable while the finger stays down
  Vector2 position{0, 0};       // window pixels, origin top-left
  Vector2 deltaPosition{0, 0};  // movement during this frame
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace spokes
