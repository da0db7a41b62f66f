// The main menu scene as the player meets it: panels, mode locks, settings and the rating dialog.
#include "menus/MainMenu.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/PrefKeys.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInput.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/Content.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "menus/RateUsPannelHandler.h"
#include "menus/Settings.h"
#include "menus/showroom/VehicleSelection.h"
#include "tests/support/VirtualController.h"

using namespace spokes;

namespace {

// The cases form a chain. The third argument reaching 5 opens stunts, the first reaching 10 then
// opens off-road, and the second reaching 5 then opens free mode. A later link opens nothing by
// itself: 9, 5, 5 leaves free mode shut, and 25, 15, 4 leaves all three shut.
TEST(ModeLocks, OpenByTheUnlockCountersOfTheThreeModes) {
  struct Case {
    int s, o, r;
    bool stunts, offroad, free;
  };
  for (const Case& c : {Case{0, 0, 0, false, false, false}, Case{0, 0, 4, false, false, false},
                        Case{0, 0, 5, true, false, false}, Case{9, 5, 5, true, false, false},
                        Case{10, 4, 5, true, true, false}, Case{10, 5, 5, true, true, true},
                        Case{25, 15, 4, false, false, false}, Case{25, 15, 15, true, true, true}}) {
    const ModeLocks locks = ModeLocks::For(c.s, c.o, c.r);
    EXPECT_EQ(locks.stunts, c.stunts) << c.s << " " << c.o << " " << c.r;
    EXPECT_EQ(locks.offroad, c.offroad) << c.s << " " << c.o << " " << c.r;
    EXPECT_EQ(locks.free, c.free) << c.s << " " << c.o << " " << c.r;
  }
}

// Runs the real main menu scene from the game's content, one frame at a time. The scene is loaded
// by Open rather than by the constructor, so a test can store counters first and have the menu
// start from them.
class MainMenuScene : public ::testing::Test {
 protected:
  MainMenuScene() {
    Content::SetRoot(std::filesystem::path(SPOKES_SOURCE_DIR) / "content");
    PlayerPrefs::OpenInMemory();
    // No browser or store is launched; the tests read the requested addresses from openedUrls()
    // instead.
    Application::SetUrlOpeningEnabled(false);
    engine.AddSystem(std::make_unique<InputSystem>());
    engine.AddSystem(std::make_unique<SceneLoadSystem>())->waitForParsing = true;
  }
  // Input, Application and PlayerPrefs are reached through statics that outlive the fixture, so
  // held keys, a quit request or saved values must not leak into the next test.
  ~MainMenuScene() override {
    Input::state().Reset();
    Application::Reset();
    PlayerPrefs::Close();
  }
  void Open() {
    ASSERT_TRUE(SceneManager::LoadScene("MainMenu")) << SceneManager::LastError();
    Frames(2);
    ASSERT_TRUE(MainMenu::Instance());
  }
  // Each frame advances the game by a sixtieth of a second, so 60 frames make one second of game
  // time.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
  }
  // Press and release fall in separate frames, so the menu sees the key go down and come up, and a
  // second tap of the same key counts as a new press.
  void Tap(KeyCode key) {
    Input::state().KeyDown(key);
    Frames(1);
    Input::state().KeyUp(key);
    Frames(1);
  }
  // A panel that is active itself but sits under a hidden parent counts as not shown, and so does
  // an empty reference.
  static bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
  static std::string Focused() {
    Selectable* s = FindObjectOfType<FocusNavigator>()->focused();
    return s ? s->gameObject()->name : "none";
  }
  // Needs a successful Open first, since the instance is dereferenced without a check.
  MainMenu& menu() { return *MainMenu::Instance(); }
  Engine engine;
};

TEST_F(MainMenuScene, AFreshInstallStoresSoundAndControlsAndOpensOnlyRacing) {
  Open();
  // Exists is asked apart from Get, because a value read through Get alone could be a default that
  // was never stored.
  EXPECT_TRUE(PrefKeys::kSound.Exists());
  EXPECT_EQ(PrefKeys::kSound.Get(), 1.0f);
  EXPECT_TRUE(PrefKeys::kControls.Exists());
  EXPECT_EQ(PrefKeys::kControls.Get(), 0);
  for (const Ref<GameObject>* mode : {&menu().StuntMode, &menu().OffRoadMode, &menu().FreeMode}) {
    EXPECT_FALSE((*mode)->GetComponent<Button>()->interactable) << (*mode)->name;
    // The second child marks a locked mode. It is checked with activeSelf because the mode panel
    // around it is still hidden, which would make activeInHierarchy false whatever the lock says.
    EXPECT_TRUE((*mode)->transform()->children()[1]->gameObject()->activeSelf()) << (*mode)->name;
  }
  EXPECT_TRUE(GameObject::Find("RacingMode") == nullptr);  // on the hidden mode panel
}

TEST_F(MainMenuScene, TheLocksFollowTheStoredCounters) {
  // Stunts need 5 in off-road racing and off-road needs 10 in the first counter, so both open;
  // free mode needs 5 in the off-road counter and stays shut at 4. The counters go in before Open
  // so the menu finds them.
  PrefKeys::kLevelsUnlocked.Set(10);
  PrefKeys::kLevelsUnlockedOffRoad.Set(4);
  PrefKeys::kLevelsUnlockedOffRoadRacing.Set(5);
  Open();
  EXPECT_TRUE(menu().StuntMode->GetComponent<Button>()->interactable);
  EXPECT_TRUE(menu().OffRoadMode->GetComponent<Button>()->interactable);
  EXPECT_FALSE(menu().OffRoadMode->transform()->children()[1]->gameObject()->activeSelf());
  EXPECT_FALSE(menu().FreeMode->GetComponent<Button>()->interactable);
}

TEST_F(MainMenuScene, KeysAloneWalkThePanelsAndStoreTheMode) {
  Open();
  EXPECT_EQ(Focused(), "PlayButton");
  Tap(KeyCode::Return);
  EXPECT_TRUE(Shown(menu().modePanel));
  EXPECT_FALSE(Shown(menu().mainPanel));
  EXPECT_EQ(Focused(), "RacingMode");  // the locked modes are passed over
  Tap(KeyCode::Return);
  EXPECT_EQ(PrefKeys::kMode.Get(), 3);
  EXPECT_TRUE(Shown(menu().vehicleSelectionPanel));  // on to the showroom
  EXPECT_TRUE(Shown(menu().garage));
  EXPECT_FALSE(Shown(menu().modePanel));
  Tap(KeyCode::Escape);  // back to the modes
  EXPECT_TRUE(Shown(menu().modePanel));
  EXPECT_FALSE(Shown(menu().garage));
  Tap(KeyCode::Escape);  // back
  EXPECT_TRUE(Shown(menu().mainPanel));
  EXPECT_EQ(Focused(), "PlayButton");
  // Escape both opens and dismisses the quit dialog, so two taps return to the main panel, and the
  // check at the end confirms that neither asked the application to quit.
  Tap(KeyCode::Escape);  // on the main panel: the quit dialog
  EXPECT_TRUE(Shown(menu().quitPanel));
  Tap(KeyCode::Escape);  // no
  EXPECT_FALSE(Shown(menu().quitPanel));
  // Focus is back on the play button by now, so one step down reaches the settings button.
  Tap(KeyCode::DownArrow);
  Tap(KeyCode::Return);
  ASSERT_TRUE(Shown(menu().settingsPanel));
  Tap(KeyCode::Escape);
  EXPECT_FALSE(Shown(menu().settingsPanel));
  EXPECT_FALSE(Application::quitRequested());
}

TEST_F(MainMenuScene, QualityChoicesStoreTheirNumberAndSelectTheEnginePreset) {
  Open();
  menu().OpenSettings();
  Frames(2);  // the panel's first start applies the stored medium
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
  Settings& settings = *menu().settingsPanel->GetComponent<Settings>();
  // Pointers to members let one loop call each choice and check its own tick.
  struct Case {
    void (Settings::*choose)();
    int stored, engineLevel;
    Ref<GameObject> Settings::*tick;
  };
  // The stored numbers 1, 2 and 3 map to engine levels 0, 1 and 3, so engine level 2 is passed
  // over. Medium is already in force, so it comes last: each call then has to change something to
  // pass.
  for (const Case& c : {Case{&Settings::SetHighQuality, 3, 3, &Settings::highQualityTick},
                        Case{&Settings::SetLowQuality, 1, 0, &Settings::lowQualityTick},
                        Case{&Settings::SetMediumQuality, 2, 1, &Settings::mediumQualityTick}}) {
    (settings.*c.choose)();
    EXPECT_EQ(PrefKeys::kQualityLevel.Get(), c.stored);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.engineLevel);
    EXPECT_EQ(Settings::EngineQualityLevel(c.stored), c.engineLevel);
    // Counting the active ticks catches an earlier choice whose tick was left on.
    int ticks = 0;
    for (auto t :
         {&Settings::lowQualityTick, &Settings::mediumQualityTick, &Settings::highQualityTick})
      ticks += (settings.*t)->activeSelf();
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE((settings.*c.tick)->activeSelf());
  }
  // A number outside the three choices maps to -1.
  EXPECT_EQ(Settings::EngineQualityLevel(7), -1);
  settings.SetTiltControl();
  EXPECT_EQ(PrefKeys::kControls.Get(), 1);
  settings.soundSlider->SetValue(0.3f);  // the slider's binding stores it
  EXPECT_FLOAT_EQ(PrefKeys::kSound.Get(), 0.3f);
  settings.buttonSizeSlider->SetValue(1.2f);
  EXPECT_FLOAT_EQ(PrefKeys::kButtonSize.Get(), 1.2f);
  // The fixture does not reset the engine's quality level, so the test leaves it at the medium
  // preset.
  QualitySettings::SetQualityLevel(1);
}

TEST_F(MainMenuScene, FourStarsOpenTheStorePageAndThreeJustCloseTheDialog) {
  Open();
  struct Case {
    int stars;
    bool storeOpened;
  };
  for (const Case& c : {Case{3, false}, Case{4, true}, Case{5, true}}) {
    // Opened addresses pile up over the rounds, so each round compares against its own starting
    // count.
    const size_t before = Application::openedUrls().size();
    menu().RateUs();
    Frames(1);
    auto& rate = *menu().rateUsPanel->GetComponent<RateUsPannelHandler>();
    // The rate button has to be hidden again on each opening, even after an earlier round revealed
    // it.
    EXPECT_FALSE(rate.rateUsButton->activeSelf());
    rate.StarClicked(c.stars);
    EXPECT_TRUE(rate.rateUsButton->activeSelf());
    // The list starts at 0, so star 3 is entry 2; entry 4 may light up for five stars alone.
    EXPECT_EQ(rate.stars[static_cast<size_t>(c.stars - 1)]->activeSelf(), true);
    EXPECT_EQ(rate.stars[4]->activeSelf(), c.stars == 5);
    rate.RateUsButtonClicked();
    EXPECT_TRUE(rate.thanksToRateUsWindow->activeSelf());
    // 100 frames are about 1.67 s and the 30 more below make about 2.17 s, so the thanks window
    // must close the dialog between those two moments.
    Frames(100);  // under 2 s
    EXPECT_TRUE(Shown(menu().rateUsPanel));
    Frames(30);
    EXPECT_FALSE(Shown(menu().rateUsPanel)) << c.stars;
    EXPECT_EQ(Application::openedUrls().size() - before, c.storeOpened ? 1u : 0u) << c.stars;
  }
  EXPECT_EQ(Application::openedUrls().back(), "market://details?id=" + Application::identifier());
}

TEST_F(MainMenuScene, AcceptingThePolicyStoresItAndDecliningQuits) {
  Open();
  menu().ShowPolicy();
  menu().AcceptPolicy();
  EXPECT_EQ(PrefKeys::kPrivacyPolicy.Get(), 1);
  EXPECT_FALSE(Shown(menu().policyPanel));
  menu().PrivacyPolicy();
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // the address begins with that prefix.
  EXPECT_EQ(Application::openedUrls().back().rfind("https://", 0), 0u);
  menu().unlockAllLevels();
  EXPECT_EQ(PrefKeys::kLevelsUnlocked.Get(), 25);
  EXPECT_EQ(PrefKeys::kLevelsUnlockedOffRoadRacing.Get(), 15);
  // Declining comes last because it raises the quit request, which the steps before it should not
  // run under.
  menu().DeclinePolicy();
  EXPECT_TRUE(Application::quitRequested());
}

// SDL's events fed to the game's input in the frame's input phase, as the window's pump does.
class SdlEventSystem : public EngineSystem {
 public:
  // Drains the whole queue each frame, so a press and a release queued together would both be
  // handled in the same frame.
  void OnInputPoll() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) SdlInput::HandleEvent(e);
  }
};

// A controller plugged in through SDL (a virtual one, through the same events as a real pad):
// the d-pad moves the focus, A presses, B goes back, on the menu's main steps.
TEST_F(MainMenuScene, AControllerWalksThePanelsWithTheDpadAAndB) {
  ASSERT_TRUE(SdlInput::Init()) << SDL_GetError();
  engine.AddSystem(std::make_unique<SdlEventSystem>());
  const int index = test::AttachVirtualController("Menu Pad");
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr);
  // Changing the virtual button only takes effect in the game once a frame has polled SDL, so
  // press and release each get a frame of their own.
  const auto press = [&](SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(pad, button, SDL_PRESSED);
    Frames(1);
    SDL_JoystickSetVirtualButton(pad, button, SDL_RELEASED);
    Frames(1);
  };

  PrefKeys::kLevelsUnlockedOffRoadRacing.Set(5);  // stunts open
  Open();
  Frames(2);
  ASSERT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Menu Pad"}));
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(Focused(), "SettingsButton");
  press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_EQ(Focused(), "PlayButton");
  press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(Shown(menu().modePanel));
  // With stunts unlocked the focus starts on that mode, and pressing A stores 1, where the
  // keyboard walk above found it locked and stored 3 for racing.
  EXPECT_EQ(Focused(), "StuntMode");
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(PrefKeys::kMode.Get(), 1);
  ASSERT_TRUE(Shown(menu().vehicleSelectionPanel));
  VehicleSelection* showroom = VehicleSelection::Instance();
  ASSERT_NE(showroom, nullptr);
  // The showroom opens with the focus on the next button, so A moves from vehicle 0 to 1; after a
  // step left to the previous button, A returns to 0.
  EXPECT_EQ(Focused(), "NextButton");
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(showroom->currentVehicle(), 1);
  press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(Focused(), "PreviousButton");
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(showroom->currentVehicle(), 0);
  // Each B goes back one step: showroom to modes, modes to main panel, main panel to quit dialog,
  // and the last one closes the dialog without quitting.
  press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_TRUE(Shown(menu().modePanel));
  EXPECT_FALSE(Shown(menu().vehicleSelectionPanel));
  press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_TRUE(Shown(menu().mainPanel));
  press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_TRUE(Shown(menu().quitPanel)) << "B on the main panel asks whether to quit";
  press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(Shown(menu().quitPanel));
  EXPECT_FALSE(Application::quitRequested());

  // The joystick is closed before its device is detached, and one more frame lets the game handle
  // the removal before SDL input shuts down.
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  Frames(1);
  SdlInput::Shutdown();
}

}  // namespace
