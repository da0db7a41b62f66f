#pragma once
// Shows a random rating between about 4.2 and 5 stars each time it is shown: the fill amount of
// a five-star strip, uniformly from 0.83 to 1.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace spokes {

class RatingPngSetter : public Behaviour {
  SPOKES_COMPONENT(RatingPngSetter)
 public:
  static constexpr float kLowest = 0.83f;
  Ref<Image> ratingImage;

  void OnEnable() override;
  void Fields(FieldVisitor& v) override;
};

}  // namespace spokes
