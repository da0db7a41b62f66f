/*
 * Draws a new random fill amount at every enable, so hiding and showing the strip changes it;
 * without an image nothing happens.
 */
#include "menus/widgets/RatingPngSetter.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"

namespace spokes {

void RatingPngSetter::OnEnable() {
  if (ratingImage) ratingImage->SetFillAmount(Random::Range(kLowest, 1.0f));
}

void RatingPngSetter::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("ratingImage", ratingImage);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::RatingPngSetter);
