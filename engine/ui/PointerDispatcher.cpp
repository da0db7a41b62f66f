/*
 * Keeps one entry in held_ for each pointer that is down and compares every sample with it to tell
 * a press, a move or a release. Targets are looked up once, at the press, by walking up from the
 * hit object; later drags and the release go to those remembered targets, whatever is under the
 * pointer by then. Samples of one pointer must therefore arrive in the order they happened.
 */
#include "engine/ui/PointerDispatcher.h"

#include "engine/core/Hooks.h"
#include "engine/ui/DragEvents.h"
#include "engine/ui/PointerEvents.h"

namespace spokes {
namespace {

// Disabled components and those about to be destroyed do not count, so FindHandler moves on to the
// parent when an object has no handler able to respond.
template <class Handler>
bool HasLiveHandler(const GameObject& go) {
  for (const auto& c : go.components())
    if (c->As<Handler>() && c->isActiveAndEnabled() && !c->IsDestroyPending()) return true;
  return false;
}

// The object that handles an event for a hit: the hit object or the nearest parent that can.
template <class Handler>
GameObject* FindHandler(GameObject* hit) {
  for (GameObject* go = hit; go;) {
    if (HasLiveHandler<Handler>(*go)) return go;
    Transform* parent = go->transform()->parent();
    go = parent ? parent->gameObject() : nullptr;
  }
  return nullptr;
}

// Calls every handler of the kind on the object. A release reaches handlers whose object was
// hidden while held, so that a held button never stays down.
template <class Handler, class Call>
void Deliver(GameObject* go, const char* hook, bool evenIfInactive, Call&& call) {
  if (!go || go->IsDestroyPending()) return;
  // Targets are collected before the first call, so a handler that adds or removes components does
  // not disturb the walk over components().
  std::vector<Ref<Component>> targets;
  for (const auto& c : go->components())
    if (c->As<Handler>() && !c->IsDestroyPending() && (evenIfInactive || c->isActiveAndEnabled()))
      targets.emplace_back(c.get());
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.get();  // an earlier handler may have destroyed it
    if (!c || c->IsDestroyPending()) continue;
    RunHook(c, hook, [&] { call(*c->As<Handler>()); });
  }
}

}  // namespace

std::vector<int> PointerDispatcher::heldIds() const {
  std::vector<int> ids;
  for (const auto& [id, held] : held_) ids.push_back(id);
  return ids;
}

void PointerDispatcher::Process(const PointerSample& s, const Raycaster& raycast) {
  auto it = held_.find(s.id);
  if (it == held_.end()) {
    // An up sample for a pointer that is not held, such as an idle mouse, does nothing.
    if (s.down) Press(s, raycast);
    return;
  }
  Held& held = it->second;
  if (!s.down) {
    // Copied and erased before any handler runs: IsHeld is already false inside them, and the
    // release still has its targets after the entry is gone.
    Held released = held;
    held_.erase(it);
    Release(s, released, raycast);
    return;
  }
  if (s.position == held.position) return;
  held.position = s.position;
  const PointerEventData e{s.id, s.position};
  Deliver<IDragHandler>(held.dragTarget.get(), "OnDrag", false,
                        [&](IDragHandler& h) { h.OnDrag(e); });
}

void PointerDispatcher::Press(const PointerSample& s, const Raycaster& raycast) {
  GameObject* hit = raycast(s.position);
  Held held;
  held.position = s.position;
  GameObject* down = FindHandler<IPointerDownHandler>(hit);
  GameObject* click = FindHandler<IPointerClickHandler>(hit);
  // With no down handler up the chain, the click object stands in, so its up handlers still get
  // the release.
  held.pressTarget = down ? down : click;
  held.clickTarget = click;
  held.dragTarget = FindHandler<IDragHandler>(hit);
  // Stored before delivery, so IsHeld is already true inside OnPointerDown.
  held_[s.id] = held;
  const PointerEventData e{s.id, s.position};
  Deliver<IPointerDownHandler>(down, "OnPointerDown", false,
                               [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void PointerDispatcher::Release(const PointerSample& s, Held& held, const Raycaster& raycast) {
  const PointerEventData e{s.id, s.position};
  Deliver<IPointerUpHandler>(held.pressTarget.get(), "OnPointerUp", true,
                             [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  if (s.canceled || !held.clickTarget) return;
  // Casts again after the up handlers have run, so the click is decided on the UI as they left it.
  // Sliding between two children of one button still clicks, since both lead to the same handler
  // object.
  GameObject* over = FindHandler<IPointerClickHandler>(raycast(s.position));
  if (over != held.clickTarget.get()) return;
  Deliver<IPointerClickHandler>(over, "OnPointerClick", false,
                                [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
}

}  // namespace spokes
