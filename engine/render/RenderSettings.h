#pragma once
// The scene's look: ambient light, distance fog and sky colours. One set is in use at a time
// (RenderSettings::environment()); a RenderSettings component in a scene writes its values into
// it when it is enabled, so each level brings its own fog and sky. Code may change it directly.
#include "engine/core/Component.h"
#include "engine/render/RenderFrame.h"

namespace spokes {

class RenderSettings : public Component {
  SPOKES_COMPONENT(RenderSettings)
 public:
  Color ambientLight = RenderEnvironment{}.ambientLight;
  bool fog = RenderEnvironment{}.fog;
  Color fogColor = RenderEnvironment{}.fogColor;
  float fogStartDistance = RenderEnvironment{}.fogStartDistance;
  float fogEndDistance = RenderEnvironment{}.fogEndDistance;
  Color skyTopColor = RenderEnvironment{}.skyTopColor;
  Color skyHorizonColor = RenderEnvironment{}.skyHorizonColor;

  // The settings in use.
  static RenderEnvironment& environment();
  // Copies this component's values into the settings in use.
  void Apply() const;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
};

}  // namespace spokes
