#pragma once
// Turns each pointer's down/move/up into events for the UI elements under it. Every pointer
// (the mouse, each finger) is tracked on its own, so two thumbs can hold two buttons at once.
//   down:  OnPointerDown to the nearest object, from the one hit upward, with a down handler
//   move:  OnDrag to the nearest object with a drag handler above the one first hit
//   up:    OnPointerUp to the object that got the down, wherever the pointer is now; then
//          OnPointerClick if the pointer is still over the same click handler (not when the
//          pointer was cancelled)
#include <functional>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"

namespace spokes {

// One pointer's state, as read this frame or injected.
struct PointerSample {
  int id = 0;              // mouse = -1, touches = their finger id
  Vector2 position{0, 0};  // window pixels, origin top-left, y down
  bool down = false;
  bool canceled = false;  // with down == false: lifted without a click (the system took it)
};

class PointerDispatcher {
 public:
  // The object of the front-most element under a window point that takes touches, or nullptr.
  using Raycaster = std::function<GameObject*(Vector2 screen)>;

  void Process(const PointerSample& sample, const Raycaster& raycast);
  bool IsHeld(int id) const { return held_.count(id) != 0; }
  std::vector<int> heldIds() const;

 private:
  struct Held {
    Ref<GameObject> pressTarget;  // got OnPointerDown (or, lacking one, the click handler)
    Ref<GameObject> clickTarget;  // the click handler the pointer went down on
    Ref<GameObject> dragTarget;
    Vector2 position{0, 0};
  };
  void Press(const PointerSample& s, const Raycaster& raycast);
  void Release(const PointerSample& s, Held& held, const Raycaster& raycast);

  std::map<int, Held> held_;
};

}  // namespace spokes
