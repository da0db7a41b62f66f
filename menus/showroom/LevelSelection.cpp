/*
 * Locks, marks and animates a grid of level buttons, then hands the chosen level on. Enabling the
 * panel runs CheckUnlockLevels, which compares each button's index with the stored mode's unlock
 * value, asks LevelExists about its content and then starts the ButtonsAnim coroutine. A choice
 * goes through Choose, which checks the content again, shows the loading panel and stores the
 * level number. Button indexes start at 0 and level numbers at firstLevel, so the two must not be
 * mixed.
 */
#include "menus/showroom/LevelSelection.h"

#include <filesystem>
#include <optional>

#include "core/GameMode.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/Content.h"
#include "engine/scene/GeneratedContent.h"
#include "engine/scene/SafeName.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "menus/showroom/ShowroomCalls.h"

namespace spokes {

using ShowroomCalls::SetActive;

namespace {
constexpr const char* kSoonName = "Soon";        // the lock overlay's "coming soon" caption
constexpr const char* kPadlockName = "Padlock";  // the lock overlay's padlock

GameObject* Child(const Button& b, size_t i) {
  Transform* t = b.transform()->GetChild(i);
  return t ? t->gameObject() : nullptr;
}

void ShowPart(GameObject* parent, const char* name, bool shown) {
  if (!parent) return;
  if (Transform* t = parent->transform()->Find(name)) t->gameObject()->SetActive(shown);
}

bool TemplateExists(const std::string& path) {
  // Makes a file system error count as no file instead of throwing. The name test below runs
  // first, so a rejected name is not looked up.
  std::error_code ec;
  return IsSafeContentName(path) &&
         (std::filesystem::is_regular_file(Content::TemplatePath(path), ec) ||
          Content::Generates(Content::DocumentKind::Template, path));
}
}  // namespace

void LevelSelection::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("vehicleSelectionPanel", vehicleSelectionPanel);
  v.Field("garage", garage);
  v.Field("loadingPanel", loadingPanel);
  v.Field("levelButtons", levelButtons);
  v.Field("levelScenePrefix", levelScenePrefix);
  v.Field("levelTemplatePrefix", levelTemplatePrefix);
  v.Field("firstLevel", firstLevel);
  v.Field("openColor", openColor);
  v.Field("lockedColor", lockedColor);
}

LevelSelection* LevelSelection::Instance() {
  if (!_instance) _instance = FindObjectOfType<LevelSelection>();
  return _instance.get();
}

void LevelSelection::OnDestroy() {
  // Leaves the registration alone when it belongs to another grid.
  if (_instance.get() == this) _instance = nullptr;
}

void LevelSelection::OnEnable() {
  CheckUnlockLevels();
}

// ---- locks -----------------------------------------------------------------------------------

bool LevelSelection::LevelExists(int number) const {
  // The scene prefix wins when both prefixes are set.
  if (!levelScenePrefix.empty())
    return SceneManager::SceneExists(levelScenePrefix + std::to_string(number));
  if (!levelTemplatePrefix.empty())
    return TemplateExists(levelTemplatePrefix + std::to_string(number));
  return true;
}

bool LevelSelection::Playable(int j, int unlockValue) const {
  // With firstLevel 1 and unlock value 2, buttons 0 to 2 are open and stand for levels 1 to 3.
  // CheckUnlockLevels applies the same rule inline, so the two must change together.
  return j <= unlockValue && LevelExists(firstLevel + j);
}

void LevelSelection::CheckUnlockLevels() {
  const int mode = ShowroomCalls::StoredMode();
  const PrefKey<int>* key = PrefKeys::UnlockKeyOf(mode);
  const std::optional<int> unlocked = key ? std::optional<int>(key->Get()) : std::nullopt;
  if (!unlocked) return;  // free ride has no levels: nothing is locked or animated
  // Any other mode that has an unlock key counts as off-road.
  const bool offroad = mode != static_cast<int>(GameMode::Stunts);
  for (size_t j = 0; j < levelButtons.size(); ++j) {
    Button* button = levelButtons[j].get();
    if (!button) continue;
    const int index = static_cast<int>(j);
    const bool open = index <= *unlocked;
    const bool exists = LevelExists(firstLevel + index);
    const bool playable = open && exists;
    // Set before the child check, so a button without an overlay or marker is still locked or
    // opened.
    button->interactable = playable;
    GameObject* lock = Child(*button, 1);
    GameObject* marker = Child(*button, 2);
    if (!lock || !marker) {
      Log::Error(
          "LevelSelection on '{}': field 'levelButtons[{}]': button '{}' needs a lock "
          "overlay (second child) and a status marker (third child)",
          gameObject()->name, j, button->gameObject()->name);
      continue;
    }
    lock->SetActive(!playable);
    // The overlay shows one of the two: the padlock for a level that exists but is not open yet,
    // the caption for one without content, even when the unlock value reaches it.
    ShowPart(lock, kSoonName, !exists);
    ShowPart(lock, kPadlockName, exists);
    if (Image* image = marker->GetComponent<Image>()) {
      // A locked stunt level keeps the marker colour it already has.
      if (playable)
        image->color = openColor;
      else if (offroad)
        image->color = lockedColor;
    }
  }
  // A pop-in still running from an earlier call would scale the same buttons, so it is stopped
  // before the new one starts.
  StopAllCoroutines();
  StartCoroutine(ButtonsAnim(), "ButtonsAnim");
}

// ---- the pop-in ------------------------------------------------------------------------------

void LevelSelection::ScaleButtons(float s) {
  for (const Ref<Button>& b : levelButtons)
    if (b) b->transform()->SetLocalScale(Vector3(s, s, s));
}

// The scale carries over from phase to phase, so the step counts together fix the end size: 13 - 5
// + 3 = 11 steps of 0.1, about 1.1. Changing one count or the step moves it.
Routine LevelSelection::ButtonsAnim() {
  animating_ = true;
  float s = 0;
  ScaleButtons(s);
  co_await WaitForSeconds{kAnimWait};
  for (int i = 0; i < kGrowSteps; ++i) {
    ScaleButtons(s += kAnimStep);
    co_await WaitForSeconds{kAnimWait};
  }
  for (int i = 0; i < kShrinkSteps; ++i) {
    ScaleButtons(s -= kAnimStep);
    co_await WaitForSeconds{kAnimWait};
  }
  for (int i = 0; i < kSettleSteps; ++i) {
    ScaleButtons(s += kAnimStep);
    // No wait follows the last step, so animating_ clears as soon as the final size is set.
    if (i + 1 < kSettleSteps) co_await WaitForSeconds{kAnimWait};
  }
  animating_ = false;
}

// ---- choosing --------------------------------------------------------------------------------

void LevelSelection::Choose(int level) {
  // Takes a level number, not a button index. The unlock value is not looked at here; locked
  // buttons are held back by their interactable flag.
  if (!LevelExists(level)) {
    Log::Warn("LevelSelection on '{}': level {} is not built yet; it cannot be opened",
              gameObject()->name, level);
    return;
  }
  Time::SetTimeScale(1);  // the loading screen counts scaled time
  SetActive(loadingPanel, true);
  PrefKeys::kCurrentLevel.Set(level);
  ShowroomCalls::Play(&SoundManager::buttonClickClip);
}

void LevelSelection::SelectLevel(int i) {
  Choose(i);
}

void LevelSelection::SelectLevelOffroadMode(int i) {
  Choose(i);
}

void LevelSelection::Back() {
  SetActive(garage, true);
  SetActive(vehicleSelectionPanel, true);
  gameObject()->SetActive(false);
  ShowroomCalls::Play(&SoundManager::buttonClickClip);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::LevelSelection,
                          [](spokes::TypeBuilder<spokes::LevelSelection>& t) {
                            using L = spokes::LevelSelection;
                            t.Method("CheckUnlockLevels", &L::CheckUnlockLevels);
                            t.Method("SelectLevel", &L::SelectLevel);
                            t.Method("SelectLevelOffroadMode", &L::SelectLevelOffroadMode);
                            t.Method("Back", &L::Back);
                          });
