/*
 * Lists enabled lights in EnabledRegistry and lets sun() choose among them each time it is asked.
 */
#include "engine/render/Light.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/render/EnabledRegistry.h"

namespace spokes {

SPOKES_REGISTER_COMPONENT(Light);

Light::~Light() {
  EnabledRegistry<Light>::Remove(this);
}

void Light::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Field("type", type);
  v.Field("color", color);
  v.Field("intensity", intensity);
  v.Field("shadows", shadows);
}

void Light::OnEnable() {
  // This only warns. The light is still listed, and sun() checks the type itself, so one switched
  // to Directional later can be picked.
  if (type != LightType::Directional) {
    Log::Warn("Light '{}': only directional lights are drawn; this one gives no light",
              gameObject()->name);
  }
  EnabledRegistry<Light>::Add(this);
}

void Light::OnDisable() {
  EnabledRegistry<Light>::Remove(this);
}

Light* Light::sun() {
  Light* best = nullptr;
  for (Light* l : EnabledRegistry<Light>::items()) {
    if (!l->isActiveAndEnabled() || l->IsDestroyPending() || l->type != LightType::Directional) {
      continue;
    }
    // On equal intensity the earlier light stays: 1, 3, 3 gives the second.
    if (!best || l->intensity > best->intensity) best = l;
  }
  return best;
}

}  // namespace spokes
