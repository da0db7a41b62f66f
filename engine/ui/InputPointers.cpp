#include "engine/ui/InputPointers.h"

#include "engine/input/Input.h"

namespace spokes {

void ReadInputPointers(std::vector<PointerSample>& out) {
  out.clear();
  const int touches = Input::touchCount();
  for (int i = 0; i < touches; ++i) {
    const Touch t = Input::GetTouch(i);
    const bool lifted = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    out.push_back({t.fingerId, t.position, !lifted, t.phase == TouchPhase::Canceled});
  }
  if (touches > 0) return;
  const Vector2 mouse = Input::mousePosition();
  // A click that went down and up within one frame is a press followed by a release.
  if (Input::GetMouseButtonDown(0) && !Input::GetMouseButton(0))
    out.push_back({-1, mouse, true, false});
  out.push_back({-1, mouse, Input::GetMouseButton(0), false});
}

}  // namespace spokes
