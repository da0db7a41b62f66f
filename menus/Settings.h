#pragma once
// The settings panel: graphics quality (low, medium, high presets with a tick on the chosen one),
// sound volume, the steering scheme (on-screen buttons, tilt, on-screen wheel), the window
// (fullscreen and the 3D resolution scale) and the size and opacity of the riding buttons. Every
// choice is stored at once.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace spokes {

class Settings : public Behaviour {
  SPOKES_COMPONENT(Settings)
 public:
  // The engine's quality level for a stored choice (1 low, 2 medium, 3 high); -1 for any other.
  static int EngineQualityLevel(int stored);

  Ref<GameObject> lowQualityTick, mediumQualityTick, highQualityTick;
  Ref<Slider> soundSlider;  // master volume, 0..1
  Ref<GameObject> buttonsControlTick, tiltControlTick, steeringControlTick;
  Ref<GameObject> fullscreenTick, windowTick;
  Ref<Slider> resolutionScaleSlider;  // 0.5..1
  Ref<Text> resolutionScaleText;
  Ref<Slider> buttonOpacitySlider;  // 0.2..1
  Ref<Slider> buttonSizeSlider;     // 0.6..1.4

  void Awake() override;
  void Start() override;
  void Fields(FieldVisitor& v) override;

  void SetLowQuality();
  void SetMediumQuality();
  void SetHighQuality();
  void SetSound();
  void SetButtonsControl();
  void SetTiltControl();
  void SetSteeringnsControl();
  void SetFullscreen();
  void SetWindowed();
  void SetResolutionScale();
  void SetButtonOpacity();
  void SetButtonSize();
  void Back();

 private:
  void SetQuality(int stored);
  void ShowControlTicks(int scheme);
  void ShowWindowTicks(bool fullscreen);
  void ShowResolutionScale(float scale);
  void Click() const;

  bool canPlaySound = true;  // false while Start restores the stored choice: no click then
};

}  // namespace spokes
