/*
 * Swings the object's scale and its graphic's alpha around the values found when it was enabled.
 */
#include "gameplay/hud/HudBlink.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace spokes {

namespace {
constexpr float kTwoPi = 6.283185307f;
}

void HudBlink::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("rate", rate);
  v.Field("minAlpha", minAlpha);
  v.Field("growth", growth);
}

void HudBlink::OnEnable() {
  phase_ = 0;
  restScale_ = transform()->localScale();
  if (Graphic* g = GetComponent<Graphic>()) restAlpha_ = g->color.a;
}

// Puts the resting values back, since the next OnEnable samples them again; otherwise each showing
// would start from a half-finished pulse.
void HudBlink::OnDisable() {
  transform()->SetLocalScale(restScale_);
  if (Graphic* g = GetComponent<Graphic>()) g->color.a = restAlpha_;
}

void HudBlink::Update() {
  // Wrapping at 1 keeps the phase small, so it loses no precision however long the warning stays
  // up.
  phase_ = std::fmod(phase_ + Time::unscaledDeltaTime() * rate, 1.0f);
  // At phase 0 this is 0, and at 0.5 it is 1. With the default fields that means 35% of the
  // resting alpha at normal size, then full alpha at 1.08 times the size.
  const float bright = 0.5f - 0.5f * std::cos(phase_ * kTwoPi);  // 0..1..0 over a pulse
  transform()->SetLocalScale(restScale_ * (1 + growth * bright));
  if (Graphic* g = GetComponent<Graphic>())
    g->color.a = restAlpha_ * (minAlpha + (1 - minAlpha) * bright);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::HudBlink);
