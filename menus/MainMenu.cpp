/*
 * The methods registered at the end are the menu's button actions; most switch panels through
 * SetShown, which passes over a panel the menu does not hold. Awake registers the menu and sets
 * the mode locks from the stored unlock values, then Start prepares time, sound and controls and
 * hides buttons that lead nowhere. The way to a ride runs from Play to the mode panel, then
 * through SelectMode, which stores the mode and opens the showroom.
 */
#include "menus/MainMenu.h"

#include "core/GameMode.h"
#include "core/PrefKeys.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "menus/MenuSound.h"

namespace spokes {

namespace {
// The unlock values every level of a mode opens at (its level count).
constexpr int kStuntLevels = 25;
// Used for both off-road and off-road racing.
constexpr int kOffroadLevels = 15;
}  // namespace

// The conditions build on each other: free riding needs all that off-road needs, and off-road all
// that stunts need. For example s = 10, o = 4, r = 5 opens stunts and off-road, but free stays
// locked because o is below 5.
ModeLocks ModeLocks::For(int s, int o, int r) {
  ModeLocks locks;
  locks.stunts = r >= 5;
  locks.offroad = s >= 10 && r >= 5;
  locks.free = s >= 10 && o >= 5 && r >= 5;
  return locks;
}

MainMenu* MainMenu::Instance() {
  // Covers a call made before any menu's Awake or after the registered one was destroyed. The
  // result is kept for later calls and is null when no menu is found.
  if (!_instance) _instance = FindObjectOfType<MainMenu>();
  return _instance.get();
}

void MainMenu::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("mainPanel", mainPanel);
  v.Field("modePanel", modePanel);
  v.Field("vehicleSelectionPanel", vehicleSelectionPanel);
  v.Field("settingsPanel", settingsPanel);
  v.Field("rateUsPanel", rateUsPanel);
  v.Field("policyPanel", policyPanel);
  v.Field("dailyRewardButton", dailyRewardButton);
  v.Field("garage", garage);
  v.Field("StuntMode", StuntMode);
  v.Field("OffRoadMode", OffRoadMode);
  v.Field("FreeMode", FreeMode);
  v.Field("quitPanel", quitPanel);
  v.Field("storePanel", storePanel);
  v.Field("achievementsPanel", achievementsPanel);
  v.Field("storeButton", storeButton);
  v.Field("achievementsButton", achievementsButton);
  v.Field("dailyRewardOpenButton", dailyRewardOpenButton);
  v.Field("garageButton", garageButton);
  v.Field("moreGamesUrl", moreGamesUrl);
  v.Field("privacyPolicyUrl", privacyPolicyUrl);
}

void MainMenu::Awake() {
  // The first menu to register keeps its place; a second one does not displace it.
  if (!_instance) _instance = this;
  ApplyModeLocks();
}

void MainMenu::OnDestroy() {
  if (_instance.get() == this) _instance = nullptr;
}

void MainMenu::Start() {
  // Puts game time back to normal speed, whatever was set before.
  Time::SetTimeScale(1);
  PrefKeys::kSound.WriteIfAbsent();
  // The riding input reads the control scheme from the store: writing it is the switch.
  PrefKeys::kControls.WriteIfAbsent();
  AudioListener::SetVolume(PrefKeys::kSound.Get());
  // A button for a screen this menu does not hold would do nothing: it is not offered.
  if (!storePanel) SetShown(storeButton, false);
  if (!achievementsPanel) SetShown(achievementsButton, false);
  if (!dailyRewardButton) SetShown(dailyRewardOpenButton, false);
  if (!vehicleSelectionPanel) SetShown(garageButton, false);
}

void MainMenu::ApplyModeLocks() {
  // The three values are plain ints, so a swapped order would compile and lock the wrong modes.
  // The order is stunts, off-road, off-road racing.
  const ModeLocks locks =
      ModeLocks::For(PrefKeys::kLevelsUnlocked.Get(), PrefKeys::kLevelsUnlockedOffRoad.Get(),
                     PrefKeys::kLevelsUnlockedOffRoadRacing.Get());
  Lock(StuntMode, locks.stunts);
  Lock(OffRoadMode, locks.offroad);
  Lock(FreeMode, locks.free);
}

// An open mode can be pressed and has its overlay hidden; a locked one is the reverse. The overlay
// is found by position, so reordering a button's children changes which object is toggled. With
// fewer than two children only the button itself changes.
void MainMenu::Lock(const Ref<GameObject>& button, bool open) {
  if (!button) return;
  if (auto* b = button->GetComponent<Button>()) b->interactable = open;
  const auto& children = button->transform()->children();
  if (children.size() >= 2) children[1]->gameObject()->SetActive(!open);
}

void MainMenu::SetShown(const Ref<GameObject>& panel, bool shown) {
  if (panel) panel->SetActive(shown);
}

// `what` only completes the log message, as in "no more-games link is set".
void MainMenu::OpenLink(const std::string& url, const char* what) {
  if (url.empty()) {
    Log::Warn("MainMenu: no {} link is set", what);
    return;
  }
  Application::OpenURL(url);  // http, https and market only, never through a shell
}

void MainMenu::Play() {
  SetShown(modePanel, true);
  SetShown(mainPanel, false);
  PlayButtonClick();
}

void MainMenu::SelectMode(int i) {
  // Checked before anything is stored, so a bad index such as -1 or 4 leaves the saved mode as it
  // was.
  if (i < 0 || i > static_cast<int>(GameMode::OffroadRacing)) {
    Log::Error("MainMenu::SelectMode({}): modes are 0 to 3", i);
    return;
  }
  // The choice is stored even when there is no showroom; the mode panel then stays up.
  PrefKeys::kMode.Set(i);
  if (!HasShowroom()) return;
  SetShown(garage, true);
  SetShown(vehicleSelectionPanel, true);
  SetShown(modePanel, false);
  PlayButtonClick();
}

// Logs the missing showroom itself, so callers just return.
bool MainMenu::HasShowroom() const {
  if (vehicleSelectionPanel) return true;
  Log::Warn("MainMenu: this menu has no bicycle showroom to open");
  return false;
}

// Opens the showroom as SelectMode does, but leaves the stored mode alone.
void MainMenu::OpenBikesPanel() {
  if (!HasShowroom()) return;
  SetShown(modePanel, false);
  SetShown(garage, true);
  SetShown(vehicleSelectionPanel, true);
  PlayButtonClick();
}

void MainMenu::BackFromModeSelection() {
  SetShown(modePanel, false);
  SetShown(mainPanel, true);
  PlayButtonClick();
}

// The settings open without hiding the main panel, so closing them has nothing to bring back.
void MainMenu::OpenSettings() {
  SetShown(settingsPanel, true);
  PlayButtonClick();
}

void MainMenu::CloseSettings() {
  SetShown(settingsPanel, false);
  PlayButtonClick();
}

void MainMenu::RateUs() {
  SetShown(rateUsPanel, true);
  PlayButtonClick();
}

void MainMenu::MoreGame() {
  OpenLink(moreGamesUrl, "more-games");
  PlayButtonClick();
}

void MainMenu::PrivacyPolicy() {
  OpenLink(privacyPolicyUrl, "privacy-policy");
}

void MainMenu::ShowPolicy() {
  SetShown(policyPanel, true);
  PlayButtonClick();
}

void MainMenu::AcceptPolicy() {
  SetShown(policyPanel, false);
  PrefKeys::kPrivacyPolicy.Set(1);
}

// Quits without writing the preference, so a refusal is not recorded.
void MainMenu::DeclinePolicy() {
  Application::Quit();
}

// Swaps with the main panel, and backDailyReward must undo both halves.
void MainMenu::openDailyReward() {
  SetShown(dailyRewardButton, true);
  SetShown(mainPanel, false);
}

void MainMenu::backDailyReward() {
  SetShown(dailyRewardButton, false);
  SetShown(mainPanel, true);
}

void MainMenu::OpenStore() {
  SetShown(storePanel, true);
  PlayButtonClick();
}

void MainMenu::OpenAchievements() {
  SetShown(achievementsPanel, true);
  PlayButtonClick();
}

// Only asks; QuitYes is what ends the game.
void MainMenu::Quit() {
  SetShown(quitPanel, true);
}

void MainMenu::QuitNo() {
  SetShown(quitPanel, false);
}

void MainMenu::QuitYes() {
  Application::Quit();
}

// Writes the store only; ApplyModeLocks carries the values to the buttons. 25, 15 and 15 meet
// every threshold in ModeLocks::For.
void MainMenu::unlockAllLevels() {
  PrefKeys::kLevelsUnlocked.Set(kStuntLevels);
  PrefKeys::kLevelsUnlockedOffRoad.Set(kOffroadLevels);
  PrefKeys::kLevelsUnlockedOffRoadRacing.Set(kOffroadLevels);
}

}  // namespace spokes

// Each string is the name its method is registered under. Renaming the C++ method does not change
// it, and whatever refers to the method by that string depends on it.
SPOKES_REGISTER_COMPONENT(spokes::MainMenu, [](spokes::TypeBuilder<spokes::MainMenu>& t) {
  using M = spokes::MainMenu;
  t.Method("Play", &M::Play);
  t.Method("SelectMode", &M::SelectMode);
  t.Method("OpenBikesPanel", &M::OpenBikesPanel);
  t.Method("BackFromModeSelection", &M::BackFromModeSelection);
  t.Method("OpenSettings", &M::OpenSettings);
  t.Method("CloseSettings", &M::CloseSettings);
  t.Method("RateUs", &M::RateUs);
  t.Method("MoreGame", &M::MoreGame);
  t.Method("PrivacyPolicy", &M::PrivacyPolicy);
  t.Method("ShowPolicy", &M::ShowPolicy);
  t.Method("AcceptPolicy", &M::AcceptPolicy);
  t.Method("DeclinePolicy", &M::DeclinePolicy);
  t.Method("openDailyReward", &M::openDailyReward);
  t.Method("backDailyReward", &M::backDailyReward);
  t.Method("OpenStore", &M::OpenStore);
  t.Method("OpenAchievements", &M::OpenAchievements);
  t.Method("Quit", &M::Quit);
  t.Method("QuitNo", &M::QuitNo);
  t.Method("QuitYes", &M::QuitYes);
  t.Method("unlockAllLevels", &M::unlockAllLevels);
});
