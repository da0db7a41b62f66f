#pragma once
// Grows or shrinks an element, one 0.01 step of scale per frame, until its marker (this
// component's element, e.g. a corner of it) sits at a reference corner: BottomLeft grows while
// the marker lies above and to the right of the reference and shrinks otherwise; TopRight the
// mirror of it. A marker on one of the reference's lines changes nothing.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace spokes {

class SettingUIScale : public Behaviour {
  SPOKES_COMPONENT(SettingUIScale)
 public:
  enum class ScaleType { BottomLeft = 0, TopRight = 1 };

  bool _enabled = true;
  bool debugMode = false;  // logs the marker's position every frame
  Ref<Transform> objectToScale;
  ScaleType scaleType = ScaleType::BottomLeft;
  Ref<Transform> referenceObjectTransform;

  // +1 grow, -1 shrink, 0 leave, for marker p against reference r (y up).
  static int Step(ScaleType type, Vector2 p, Vector2 r);

  void Update() override;
  void Fields(FieldVisitor& v) override;
};

}  // namespace spokes
