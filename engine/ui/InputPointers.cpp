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
  // Every press and release of the frame in order: a click within one frame is a press and a
  // release, a release and a new press is a release and a press.
  const std::vector<bool> changes = Input::state().GetMouseButtonChanges(0);
  if (changes.empty()) out.push_back({-1, mouse, Input::GetMouseButton(0), false});
  for (bool held : changes) out.push_back({-1, mouse, held, false});
}

}  // namespace spokes
