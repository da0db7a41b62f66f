/*
 * Counts frames against unscaled time and, once a full interval has passed, turns the tally into
 * one averaged reading that is kept and written to the label.
 */
#include "engine/ui/FpsCounter.h"

#include <cmath>
#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

void FpsCounter::Start() {
  if (!label) label = GetComponent<Text>();
}

void FpsCounter::Update() {
  elapsed_ += Time::unscaledDeltaTime();
  ++frames_;
  if (elapsed_ < interval) return;
  // Divides by the time that really elapsed, not by interval: 31 frames in 0.52 s give 59.6, shown
  // as 60 FPS.
  fps_ = static_cast<float>(frames_ / elapsed_);
  elapsed_ = 0;
  frames_ = 0;
  if (label) label->text = std::to_string(static_cast<int>(std::lround(fps_))) + " FPS";
}

void FpsCounter::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("label", label);
  v.Field("interval", interval);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::FpsCounter);
