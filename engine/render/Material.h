#pragma once
// A surface colour shared by every renderer that points at it: changing a shared material's colour
// (the mud on the tyres) changes every object drawn with it. Alpha below 1 draws the surface
// blended over what is behind it; alpha 0 hides it.
#include <string>

#include "engine/core/Asset.h"
#include "engine/math/MathTypes.h"

namespace spokes {

class Material : public Asset {
 public:
  Material() = default;
  explicit Material(Color c) : color(c) {}

  Color color{};
  bool transparent() const { return color.a < 0.999f; }
  bool invisible() const { return color.a <= 0.0f; }
};

}  // namespace spokes
