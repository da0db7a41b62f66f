#pragma once
// The main menu's controller: switches between the menu's panels (main, mode, settings, rating,
// privacy, quit, daily reward, the showroom and the pieces other screens add), locks the play
// modes the player has not earned yet, and opens the links out of the game.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace spokes {

// Which lockable modes are open, from the unlock values of stunts (S), off-road (O) and
// off-road racing (R). Off-road racing is always open.
struct ModeLocks {
  bool stunts = false;
  bool offroad = false;
  bool free = false;

  static ModeLocks For(int stuntsUnlocked, int offroadUnlocked, int racingUnlocked);
};

class MainMenu : public Behaviour {
  SPOKES_COMPONENT(MainMenu)
 public:
  // The menu of the loaded scenes: the registered one, else the first found.
  static MainMenu* Instance();

  Ref<GameObject> mainPanel, modePanel, vehicleSelectionPanel, settingsPanel, rateUsPanel,
      policyPanel;
  Ref<GameObject> dailyRewardButton;  // the daily-reward panel (named as the button that opens it)
  Ref<GameObject> garage;             // the 3D showroom
  Ref<GameObject> StuntMode, OffRoadMode, FreeMode;  // lock overlay: each one's second child
  Ref<GameObject> quitPanel;
  Ref<GameObject> storePanel, achievementsPanel;  // the coin store and the achievements list
  // Buttons that open a panel of another screen; hidden while that panel is not in the scene.
  Ref<GameObject> storeButton, achievementsButton, dailyRewardOpenButton, garageButton;
  std::string moreGamesUrl;      // the developer's page in the app store
  std::string privacyPolicyUrl;  // the privacy-policy web page

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Fields(FieldVisitor& v) override;

  void Play();
  void SelectMode(int i);
  void OpenBikesPanel();
  void BackFromModeSelection();
  void OpenSettings();
  void CloseSettings();
  void RateUs();
  void MoreGame();
  void PrivacyPolicy();
  void ShowPolicy();
  void AcceptPolicy();
  void DeclinePolicy();
  void openDailyReward();
  void backDailyReward();
  void OpenStore();
  void OpenAchievements();
  void Quit();
  void QuitNo();
  void QuitYes();
  void unlockAllLevels();

  // Locks or opens the three lockable mode buttons from the stored unlock values.
  void ApplyModeLocks();

 private:
  static void SetShown(const Ref<GameObject>& panel, bool shown);
  static void Lock(const Ref<GameObject>& button, bool open);
  // The showroom is in the scene; without it the mode panel stays rather than leave nothing up.
  bool HasShowroom() const;
  static void OpenLink(const std::string& url, const char* what);

  static inline Ref<MainMenu> _instance;
};

}  // namespace spokes
