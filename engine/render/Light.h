#pragma once
// A light. The game lights its scenes with one directional light (the sun), shining along its
// object's forward axis; of several enabled, the brightest is used.
#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace spokes {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Component {
  SPOKES_COMPONENT(Light)
 public:
  ~Light() override;

  LightType type = LightType::Directional;  // only directional lights are drawn
  Color color{1, 0.96f, 0.88f, 1};
  float intensity = 1;
  bool shadows = true;

  // The light the renderer uses now, or nullptr.
  static Light* sun();

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace spokes
