/*
 * Takes the choices made on the panel into stored preferences and, for quality, volume, fullscreen
 * and resolution scale, straight into the engine. Awake puts the stored values on the sliders and
 * ticks without notifying anyone; Start then sends the stored quality through the same setter a
 * press uses, with the click muted by canPlaySound. Slider handlers make no click, while the
 * buttons do. Widgets left unset are skipped.
 */
#include "menus/Settings.h"

#include <algorithm>
#include <cmath>

#include "core/PrefKeys.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/QualitySettings.h"
#include "menus/MenuSound.h"

namespace spokes {

namespace {
void Tick(const Ref<GameObject>& tick, bool shown) {
  if (tick) tick->SetActive(shown);
}
// A slider's value stored under `key`, within the slider's range.
void StoreSlider(const Ref<Slider>& slider, const PrefKey<float>& key) {
  if (slider) key.Set(slider->value());
}
// Moves the slider without notifying its listeners, so showing a stored value does not write it
// back through the setters.
void ShowStored(const Ref<Slider>& slider, const PrefKey<float>& key) {
  if (slider) slider->SetValueWithoutNotify(key.Get());
}
}  // namespace

// The -1 never reaches the engine from this class, because SetQuality is called only with 1 to 3.
int Settings::EngineQualityLevel(int stored) {
  switch (stored) {
    case 1:
      return 0;
    case 2:
      return 1;
    case 3:
      return 3;  // the engine's top preset, not its second medium
    default:
      return -1;
  }
}

void Settings::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("lowQualityTick", lowQualityTick);
  v.Field("mediumQualityTick", mediumQualityTick);
  v.Field("highQualityTick", highQualityTick);
  v.Field("soundSlider", soundSlider);
  v.Field("buttonsControlTick", buttonsControlTick);
  v.Field("tiltControlTick", tiltControlTick);
  v.Field("steeringControlTick", steeringControlTick);
  v.Field("fullscreenTick", fullscreenTick);
  v.Field("windowTick", windowTick);
  v.Field("resolutionScaleSlider", resolutionScaleSlider);
  v.Field("resolutionScaleText", resolutionScaleText);
  v.Field("buttonOpacitySlider", buttonOpacitySlider);
  v.Field("buttonSizeSlider", buttonSizeSlider);
}

void Settings::Awake() {
  // The controls show what is stored, so the first touch moves from there.
  ShowStored(soundSlider, PrefKeys::kSound);
  ShowStored(resolutionScaleSlider, PrefKeys::kResolutionScale);
  ShowStored(buttonOpacitySlider, PrefKeys::kButtonOpacity);
  ShowStored(buttonSizeSlider, PrefKeys::kButtonSize);
  ShowResolutionScale(PrefKeys::kResolutionScale.Get());
  ShowControlTicks(PrefKeys::kControls.Get());
  // Only a stored 1 counts as fullscreen; any other number ticks the window row.
  ShowWindowTicks(PrefKeys::kFullscreen.Get() == 1);
}

void Settings::Start() {
  // Restoring goes through the press handlers, so the click is off around the switch and back on
  // after it. A return added between the two would leave later quality presses silent.
  canPlaySound = false;
  switch (PrefKeys::kQualityLevel.Get()) {
    case 3:
      SetHighQuality();
      break;
    case 2:
      SetMediumQuality();
      break;
    case 1:
      SetLowQuality();
      break;
    default:
      break;  // anything else applies nothing
  }
  canPlaySound = true;
}

void Settings::Click() const {
  PlayButtonClick();
}

// The one path for all three presets. For 2, the medium tick alone is shown, 2 is stored and the
// engine gets level 1. The preference keeps the panel's number, not the engine's, because Start
// switches on it.
void Settings::SetQuality(int stored) {
  Tick(lowQualityTick, stored == 1);
  Tick(mediumQualityTick, stored == 2);
  Tick(highQualityTick, stored == 3);
  PrefKeys::kQualityLevel.Set(stored);
  QualitySettings::SetQualityLevel(EngineQualityLevel(stored));
  if (canPlaySound) Click();
}

void Settings::SetLowQuality() {
  SetQuality(1);
}
void Settings::SetMediumQuality() {
  SetQuality(2);
}
void Settings::SetHighQuality() {
  SetQuality(3);
}

void Settings::SetSound() {
  if (!soundSlider) return;
  AudioListener::SetVolume(soundSlider->value());
  PrefKeys::kSound.Set(soundSlider->value());
}

// At most one tick is on; a stored value outside 0..2 clears all three. The numbers must agree
// with those the three control setters store, since Awake passes the stored one here.
void Settings::ShowControlTicks(int scheme) {
  Tick(buttonsControlTick, scheme == 0);
  Tick(tiltControlTick, scheme == 1);
  Tick(steeringControlTick, scheme == 2);
}

// The riding input reads "Controls" when a ride starts and switches tilt and the wheel by it.
void Settings::SetButtonsControl() {
  PrefKeys::kControls.Set(0);
  ShowControlTicks(0);
  Click();
}
void Settings::SetTiltControl() {
  PrefKeys::kControls.Set(1);
  ShowControlTicks(1);
  Click();
}
void Settings::SetSteeringnsControl() {
  PrefKeys::kControls.Set(2);
  ShowControlTicks(2);
  Click();
}

void Settings::ShowWindowTicks(bool fullscreen) {
  Tick(fullscreenTick, fullscreen);
  Tick(windowTick, !fullscreen);
}

// The choice is stored and ticked before the request, and no outcome is read back, so the ticks
// show what was asked for.
void Settings::SetFullscreen() {
  PrefKeys::kFullscreen.Set(1);
  ShowWindowTicks(true);
  Application::RequestFullscreen(true);
  Click();
}

void Settings::SetWindowed() {
  PrefKeys::kFullscreen.Set(0);
  ShowWindowTicks(false);
  Application::RequestFullscreen(false);
  Click();
}

void Settings::ShowResolutionScale(float scale) {
  // Rounds to the nearest percent: 0.756 shows "76%", where a plain cast would cut it to 75.
  if (resolutionScaleText)
    resolutionScaleText->text = std::to_string(static_cast<int>(std::lround(scale * 100))) + "%";
}

void Settings::SetResolutionScale() {
  if (!resolutionScaleSlider) return;
  const float scale = resolutionScaleSlider->value();
  PrefKeys::kResolutionScale.Set(scale);
  QualitySettings::SetResolutionScaleFactor(scale);
  ShowResolutionScale(scale);
}

void Settings::SetButtonOpacity() {
  StoreSlider(buttonOpacitySlider, PrefKeys::kButtonOpacity);
}

void Settings::SetButtonSize() {
  StoreSlider(buttonSizeSlider, PrefKeys::kButtonSize);
}

// Nothing is saved here, as the setters have already stored their values.
void Settings::Back() {
  if (gameObject()) gameObject()->SetActive(false);
  Click();
}

}  // namespace spokes

// The strings are separate from the C++ names: renaming a method leaves its registered name as it
// was until the string changes too.
SPOKES_REGISTER_COMPONENT(spokes::Settings, [](spokes::TypeBuilder<spokes::Settings>& t) {
  using S = spokes::Settings;
  t.Method("SetLowQuality", &S::SetLowQuality);
  t.Method("SetMediumQuality", &S::SetMediumQuality);
  t.Method("SetHighQuality", &S::SetHighQuality);
  t.Method("SetSound", &S::SetSound);
  t.Method("SetButtonsControl", &S::SetButtonsControl);
  t.Method("SetTiltControl", &S::SetTiltControl);
  t.Method("SetSteeringnsControl", &S::SetSteeringnsControl);
  t.Method("SetFullscreen", &S::SetFullscreen);
  t.Method("SetWindowed", &S::SetWindowed);
  t.Method("SetResolutionScale", &S::SetResolutionScale);
  t.Method("SetButtonOpacity", &S::SetButtonOpacity);
  t.Method("SetButtonSize", &S::SetButtonSize);
  t.Method("Back", &S::Back);
});
