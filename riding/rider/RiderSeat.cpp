/*
 * Awake copies the rider template below this object, then Mount moves some of the copy's parts
 * onto the bicycle and Dress swaps materials on what is still below the copy. Both steps need the
 * copy in seated, so a missing template or a failed copy ends the work first.
 */
#include "riding/rider/RiderSeat.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Instantiate.h"

namespace spokes {

void RiderMount::Fields(FieldVisitor& v) {
  v.Field("rider", rider);
  v.Field("bicycle", bicycle);
}

void MaterialSwap::Fields(FieldVisitor& v) {
  v.Field("from", from);
  v.Field("to", to);
}

void RiderSeat::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("rider", rider);
  v.Field("mounts", mounts);
  v.Field("colours", colours);
}

void RiderSeat::Awake() {
  if (!rider) {
    Log::Error("RiderSeat on '{}': field 'rider': no rider template", gameObject()->name);
    return;
  }
  GameObject* copy = Instantiate(rider.get(), transform());
  if (!copy) return;  // Instantiate has said why
  copy->name = rider->name;
  seated = copy;
  Mount();
  Dress();
}

void RiderSeat::Mount() {
  Transform* bicycle = transform()->root();
  // A bad entry is logged and skipped, so the others still apply. Order counts: a moved part
  // leaves the rider's hierarchy, and a later path through it finds nothing.
  for (size_t i = 0; i < mounts.size(); ++i) {
    const RiderMount& m = mounts[i];
    Transform* part = bicycle->Find(m.bicycle);
    Transform* target = seated->transform()->Find(m.rider);
    if (!part || !target) {
      Log::Error("RiderSeat on '{}': field 'mounts[{}].{}': no object '{}' in the {}",
                 gameObject()->name, i, part ? "rider" : "bicycle", part ? m.rider : m.bicycle,
                 part ? "rider" : "bicycle");
      continue;
    }
    // False keeps the local offset, which now counts from the bicycle part; true would keep the
    // world position instead.
    target->SetParent(part, false);
  }
}

void RiderSeat::Dress() {
  // True includes inactive objects, so parts switched on later are dressed too.
  for (MeshRenderer* r : seated->GetComponentsInChildren<MeshRenderer>(true))
    for (const MaterialSwap& s : colours)
      if (s.from && s.to && r->material == s.from) {
        r->material = s.to;
        // The first match ends the search, so swaps do not chain: with A to B and B to C, A ends
        // as B.
        break;
      }
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::RiderSeat);
