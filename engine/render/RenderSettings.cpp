/*
 * Holds one process-wide set of ambient, fog and sky values, which GatherFrame copies into the
 * frame. Enabling a component overwrites the whole set and disabling does not put the old values
 * back, so the last Apply wins.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

SPOKES_REGISTER_COMPONENT(RenderSettings);

RenderEnvironment& RenderSettings::environment() {
  // Built on first use with RenderEnvironment's defaults, which stay in force until something
  // writes here.
  static RenderEnvironment env;
  return env;
}

void RenderSettings::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Field("ambientLight", ambientLight);
  v.Field("fog", fog);
  v.Field("fogColor", fogColor);
  v.Field("fogStartDistance", fogStartDistance);
  v.Field("fogEndDistance", fogEndDistance);
  v.Field("skyTopColor", skyTopColor);
  v.Field("skyHorizonColor", skyHorizonColor);
}

void RenderSettings::Apply() const {
  RenderEnvironment& e = environment();
  e.ambientLight = ambientLight;
  e.fog = fog;
  e.fogColor = fogColor;
  e.fogStartDistance = fogStartDistance;
  e.fogEndDistance = fogEndDistance;
  e.skyTopColor = skyTopColor;
  e.skyHorizonColor = skyHorizonColor;
}

void RenderSettings::OnEnable() {
  Apply();
}

}  // namespace spokes
