// The gameplay screen without a touch screen: keys, a controller and the window's focus.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/GameMode.h"
#include "core/PrefKeys.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/input/SdlInput.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Content.h"
#include "engine/ui/Graphic.h"
#include "gameplay/CycleController.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelRun.h"
#include "gameplay/hud/CountDownPictures.h"
#include "gameplay/hud/GamePlayKeys.h"
#include "riding/controls/RidingControls.h"
#include "tests/support/VirtualController.h"

#include <SDL.h>

using namespace spokes;

namespace {

// Opens a stunt ride with no buttons held and runs it until the gameplay panel is up, so each test
// starts with the ride under way. Tests act through the input state or the manager, then run
// frames for the game to respond.
class SessionKeys : public ::testing::Test {
 protected:
  SessionKeys() {
    Content::SetRoot(std::filesystem::path(SPOKES_SOURCE_DIR) / "content");
    PlayerPrefs::OpenInMemory();
    std::string error;
    auto script = SessionScript::Parse("0:none", error);
    run = std::make_unique<LevelRun>();
    // EXPECT rather than ASSERT, which would need to return from a constructor.
    EXPECT_TRUE(run->Open(static_cast<int>(GameMode::Stunts), 0, 0, *script, error)) << error;
    // The limit keeps a ride that never starts from hanging the suite. Running into it reports
    // nothing here, which is why the tests first assert that the manager exists.
    while (!(GameManager::instance && GameManager::instance->gameplayPanel->activeSelf()) &&
           run->sinceOpen() < 30)
      run->Frame();
  }
  ~SessionKeys() override {
    // Destroyed by hand, because as a member it would otherwise outlive this body and be torn down
    // after the preferences are closed.
    run.reset();
    Input::state().Reset();
    // Focus is application-wide state, and one test changes it.
    Application::Reset();
    PlayerPrefs::Close();
  }
  // A key pressed for one frame and let go.
  void Tap(KeyCode key) {
    Input::state().KeyDown(key);
    run->Frame();
    // The release gets a frame of its own, so two taps of the same key in a row are two presses.
    Input::state().KeyUp(key);
    run->Frame();
  }
  GameManager& gm() { return *GameManager::instance; }
  GamePlayKeys& keys() { return *gm().GetComponent<GamePlayKeys>(); }
  // Asks for the whole hierarchy, so a panel under an inactive parent counts as hidden; an empty
  // reference does too.
  static bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
  std::unique_ptr<LevelRun> run;
};

TEST_F(SessionKeys, EscapeAndTheControllersStartPauseAndResume) {
  ASSERT_TRUE(GameManager::instance);
  Tap(KeyCode::Escape);
  EXPECT_TRUE(Shown(gm().pausePanel));
  EXPECT_EQ(Time::timeScale(), 0);
  // The time scale is 0 at this point, so this also checks that keys are handled while game time
  // stands still.
  Tap(KeyCode::Escape);
  EXPECT_FALSE(Shown(gm().pausePanel));
  EXPECT_EQ(Time::timeScale(), 1);

  Input::state().ControllerAdded(0, "pad");
  Input::state().ControllerButtonDown(0, ControllerButton::Start);
  run->Frame();
  Input::state().ControllerButtonUp(0, ControllerButton::Start);
  run->Frame();
  EXPECT_TRUE(Shown(gm().pausePanel));
}

TEST_F(SessionKeys, EnterPressesTheFocusedButtonAndTheArrowsMoveTheFocus) {
  ASSERT_TRUE(GameManager::instance);
  gm().Pause();
  // Gives the key handling a frame to notice the panel before its focus is read.
  run->Frame();
  ASSERT_EQ(keys().FrontPanel(), gm().pausePanel.get());
  ASSERT_EQ(keys().PanelButtons().size(), 3u);  // resume, restart, home
  EXPECT_EQ(keys().focusedButton()->gameObject()->name, "ResumeButton");
  EXPECT_TRUE(keys().focusedButton()->transform()->Find("Focus")->gameObject()->activeSelf());
  Tap(KeyCode::DownArrow);
  EXPECT_EQ(keys().focusedButton()->gameObject()->name, "RestartButton");
  Tap(KeyCode::UpArrow);
  Tap(KeyCode::UpArrow);  // wraps round to the last
  EXPECT_EQ(keys().focusedButton()->gameObject()->name, "HomeButton");
  // Wraps the other way, from HomeButton back to ResumeButton, so that Return below presses
  // resume.
  Tap(KeyCode::DownArrow);
  Tap(KeyCode::Return);  // resume
  EXPECT_FALSE(Shown(gm().pausePanel));
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(SessionKeys, RResetsToTheCheckpointAtMostEveryThreeSeconds) {
  ASSERT_TRUE(GameManager::instance);
  run->RunSeconds(3.5);  // the first reset is accepted from 3 s of game time on
  Transform* bicycle = gm().bicycleObj->transform();
  // A copy of the position, so all three attempts are measured from the same point.
  const Vector3 reference = CycleController::Instance()->reference->position();
  bicycle->SetPosition(reference + Vector3{0, 0, 20});
  Tap(KeyCode::R);
  EXPECT_LT(glm::distance(bicycle->position(), reference), 0.5f);
  bicycle->SetPosition(reference + Vector3{0, 0, 20});
  Tap(KeyCode::R);  // too soon after the last
  // A refused reset leaves the bicycle about 20 units off; 10 allows for what it moves during the
  // tap's two frames.
  EXPECT_GT(glm::distance(bicycle->position(), reference), 10.0f);
  run->RunSeconds(3);
  Tap(KeyCode::R);
  EXPECT_LT(glm::distance(bicycle->position(), reference), 1.0f);
}

TEST_F(SessionKeys, LosingTheWindowFocusPausesARideInProgress) {
  ASSERT_TRUE(GameManager::instance);
  // No frame is run before the check: the pause has to happen within this call.
  Application::SetFocused(false);
  EXPECT_TRUE(Shown(gm().pausePanel));
  Application::SetFocused(true);
  EXPECT_TRUE(Shown(gm().pausePanel));  // the player resumes
}

// SDL's events fed to the game's input in the frame's input phase, as the window's pump does.
class SdlEventSystem : public EngineSystem {
 public:
  // Empties the queue, so everything waiting is applied in the same frame.
  void OnInputPoll() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) SdlInput::HandleEvent(e);
  }
};

// A controller plugged in through SDL (a virtual pad, the same events as a real one) rides the
// bicycle with its d-pad, and the on-screen riding buttons step aside until the next click.
TEST_F(SessionKeys, TheRidingButtonsHideWhileAControllerRidesAndComeBackOnAClick) {
  ASSERT_TRUE(GameManager::instance);
  // Has to come before the virtual pad is attached, as SDL's joystick support must be running by
  // then.
  ASSERT_TRUE(SdlInput::Init()) << SDL_GetError();
  Engine::Current().AddSystem(std::make_unique<SdlEventSystem>());
  const int index = test::AttachVirtualController("Ride Pad");
  ASSERT_GE(index, 0) << SDL_GetError();
  // The test's own handle, needed to set the pad's buttons; the game opens the pad separately.
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr);
  run->Frame();  // the game opens the pad as it hears of it
  ASSERT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Ride Pad"}));
  RidingControls* controls = FindObjectOfType<RidingControls>();
  ASSERT_NE(controls, nullptr);
  ASSERT_TRUE(controls->forward);
  Graphic* forward = controls->forward->GetComponent<Graphic>();
  ASSERT_NE(forward, nullptr);
  // Kept for the comparison after the click. It must be above 0, or the later check for 0 would
  // prove nothing.
  const float shownAlpha = forward->color.a;
  ASSERT_GT(shownAlpha, 0);

  Transform* bicycle = gm().bicycleObj->transform();
  const Vector3 start = bicycle->position();
  // A virtual button stays down until it is set again, so the d-pad is held for the whole 3 s.
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_PRESSED);
  run->RunSeconds(3);
  EXPECT_TRUE(controls->buttonsHidden());
  // The button is hidden through its colour's alpha, which is why the test reads the graphic and
  // not whether the object is active.
  EXPECT_EQ(forward->color.a, 0) << "hidden while the pad rides";
  EXPECT_GT(glm::distance(bicycle->position(), start), 3.0f) << "the d-pad pedals";
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_RELEASED);
  run->RunSeconds(1);
  EXPECT_TRUE(controls->buttonsHidden()) << "letting go is no reason to show them";

  // Goes through SDL's queue, so the next frame's input poll delivers it as it would a real click.
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.state = SDL_PRESSED;
  click.button.x = 20;
  click.button.y = 20;
  SDL_PushEvent(&click);
  run->Frame();
  EXPECT_FALSE(controls->buttonsHidden());
  EXPECT_FLOAT_EQ(forward->color.a, shownAlpha);

  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  // Lets the game hear that the pad is gone while SDL input is still running; shutting down first
  // would skip that.
  run->Frame();
  SdlInput::Shutdown();
}

TEST(CountDownPictures, ShowsEachPictureWithItsSpokenNumber) {
  CountDownPictures pictures;
  struct Case {
    float elapsed;
    int shown;
  };
  // Times on either side of a change pin the boundaries: nothing (-1) before 1 s, then a new
  // picture at 1, 2.5, 4 and 5.5 s. The last one is still up at 7.9 s.
  for (const Case& c : {Case{0, -1}, Case{0.99f, -1}, Case{1, 0}, Case{2.49f, 0}, Case{2.5f, 1},
                        Case{4, 2}, Case{5.5f, 3}, Case{7.9f, 3}})
    EXPECT_EQ(pictures.PictureAt(c.elapsed), c.shown) << c.elapsed;
}

TEST(SessionScript, TakesRideButtonsAndThePauseResumeAndResetWords) {
  std::string error;
  auto script = SessionScript::Parse("0:forward;5:pause;7:resume;8:forward+left;9:reset", error);
  ASSERT_TRUE(script) << error;
  // Of the five entries only pause, resume and reset become actions; the two ride entries go to
  // the button timeline.
  ASSERT_EQ(script->actions.size(), 3u);
  EXPECT_EQ(script->actions[0].action, SessionScript::Action::Pause);
  EXPECT_DOUBLE_EQ(script->actions[1].time, 7);
  EXPECT_EQ(script->actions[2].action, SessionScript::Action::Reset);
  EXPECT_EQ(script->buttons.ButtonsAt(6), kRideForward);  // held through the pause
  // The entry at 8 s replaces the one from 0 s, and the words joined by + are held together.
  EXPECT_EQ(script->buttons.ButtonsAt(8.5), kRideForward | kRideLeft);

  // In turn: a time that is no number, a negative time, times running backwards, an unknown word,
  // and nan, which a plain check for less than zero would let through.
  for (const char* bad : {"x:pause", "-1:reset", "5:pause;4:resume", "0:jump", "nan:pause"})
    EXPECT_FALSE(SessionScript::Parse(bad, error)) << bad;
}

}  // namespace
