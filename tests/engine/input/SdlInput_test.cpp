/*
 * Hands SDL events to SdlInput and reads the outcome through Input, to check how SDL's keys,
 * buttons, finger ids and controllers are translated. Most tests build their events by hand and
 * need no SDL start-up; the controller test attaches a virtual pad and takes real events from
 * SDL's queue. Both the input state and SDL are shared by the whole process, so each test has to
 * put back what it changed.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "tests/support/VirtualController.h"

namespace spokes {
namespace {

class SdlInputTest : public ::testing::Test {
 protected:
  // Reset on both sides, so that a test neither meets keys left held by an earlier one nor leaves
  // its own behind.
  SdlInputTest() { Input::state().Reset(); }
  ~SdlInputTest() override { Input::state().Reset(); }

  static SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    // Zeroed first, because SDL_Event is a union and the fields not set below would otherwise be
    // indeterminate.
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
  }
  static SDL_Event Finger(Uint32 type, SDL_FingerID id) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    return e;
  }
  // Empties the whole queue, since one change to a device can raise several events.
  static void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) SdlInput::HandleEvent(e);
  }
};

TEST_F(SdlInputTest, KeysMapToTheGamesKeyCodesAndRepeatsAreIgnored) {
  struct Case {
    SDL_Keycode sym;
    KeyCode key;
  };
  const Case cases[] = {{SDLK_w, KeyCode::W},           {SDLK_LEFT, KeyCode::LeftArrow},
                        {SDLK_7, KeyCode::Alpha7},      {SDLK_F11, KeyCode::F11},
                        {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_RSHIFT, KeyCode::RightShift}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    Input::state().BeginFrame(0.02f);
    SdlInput::HandleEvent(Key(SDL_KEYDOWN, c.sym));
    EXPECT_TRUE(Input::GetKeyDown(c.key));
    // The new frame clears the first press, so a true GetKeyDown after the next event could only
    // come from the repeat.
    Input::state().BeginFrame(0.02f);
    SdlInput::HandleEvent(Key(SDL_KEYDOWN, c.sym, 1));
    EXPECT_FALSE(Input::GetKeyDown(c.key));
    SdlInput::HandleEvent(Key(SDL_KEYUP, c.sym));
    EXPECT_TRUE(Input::GetKeyUp(c.key));
  }
}

TEST_F(SdlInputTest, MouseButtonsAndMotion) {
  Input::state().BeginFrame(0.02f);
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  // SDL numbers the right button 3 and the middle one 2, while the game knows the right one as 1,
  // so the number cannot be passed straight on.
  down.button.button = SDL_BUTTON_RIGHT;
  down.button.x = 30;
  down.button.y = 40;
  SdlInput::HandleEvent(down);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 50;
  move.motion.y = 30;
  // The relative motion feeds the axes and x, y the position: 20 gives 2.0, and -10, which is
  // upward in SDL, gives 1.0.
  move.motion.xrel = 20;
  move.motion.yrel = -10;
  SdlInput::HandleEvent(move);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::mousePosition(), Vector2(50, 30));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 2.f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), 1.f);
}

// SDL's finger ids can be any large number, so each finger on the screen gets a small one instead:
// 90001 becomes 0 and 90002 becomes 1. Lifting 90001 frees 0 at once, and 90003 takes it.
TEST_F(SdlInputTest, FingersGetTheLowestFreeSmallNumber) {
  Input::state().BeginFrame(0.02f);
  SdlInput::HandleEvent(Finger(SDL_FINGERDOWN, 90001));
  SdlInput::HandleEvent(Finger(SDL_FINGERDOWN, 90002));
  Input::state().BeginFrame(0.02f);
  SdlInput::HandleEvent(Finger(SDL_FINGERUP, 90001));
  SdlInput::HandleEvent(Finger(SDL_FINGERDOWN, 90003));
  // The lifted finger keeps its touch until its Ended frame, beside the new touch that took its
  // number.
  ASSERT_EQ(Input::touchCount(), 3);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(2).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Began);
  Input::state().BeginFrame(0.02f);
  ASSERT_EQ(Input::touchCount(), 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Stationary);
  // The destructor resets only the input state. Lifting the last two fingers here lets SdlInput
  // take their numbers back too.
  SdlInput::HandleEvent(Finger(SDL_FINGERUP, 90002));
  SdlInput::HandleEvent(Finger(SDL_FINGERUP, 90003));
}

TEST_F(SdlInputTest, AControllerPluggedInReportsItsNameButtonsAndUnplugging) {
  ASSERT_TRUE(SdlInput::Init()) << SDL_GetError();
  const int index = test::AttachVirtualController("Test Pad");
  ASSERT_GE(index, 0) << SDL_GetError();
  Input::state().BeginFrame(0.02f);
  // Attaching only queues an SDL event; the controller becomes known once that is handled.
  Pump();
  EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Test Pad"}));
  // A pad without an accelerometer gives no tilt: tilt steering falls back to the buttons.
  EXPECT_FALSE(Input::hasTiltSensor());

  // SDL counts how often a joystick is opened, so this handle for setting values does not disturb
  // the one used for reading.
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  ASSERT_NE(joystick, nullptr);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  // 32767 is the top of SDL's signed 16-bit axis range and must come out as exactly 1.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Input::state().BeginFrame(0.02f);
  Pump();
  EXPECT_TRUE(Input::GetControllerButtonDown(ControllerButton::A));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.f);

  SDL_JoystickClose(joystick);
  // The pad goes while A is pressed and the stick is pushed over: the button must be released and
  // the axis return to 0 with no event for either.
  SDL_JoystickDetachVirtual(index);
  Input::state().BeginFrame(0.02f);
  Pump();
  EXPECT_TRUE(Input::GetJoystickNames().empty());
  EXPECT_TRUE(Input::GetControllerButtonUp(ControllerButton::A));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.f);
  SdlInput::Shutdown();
}

}  // namespace
}  // namespace spokes
