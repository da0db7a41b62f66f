/*
 * Feeds raw events to an InputState and checks what a game would read after them. Events change
 * what is held, while BeginFrame marks the boundary between frames: it drops the presses, releases
 * and motion of the frame before, brings in what was fed since, and moves the smoothed axes by the
 * frame length it is given. Where BeginFrame stands among the events therefore decides what each
 * test expects. Each test builds its own InputState, so nothing carries over between them.
 */
#include "engine/input/InputState.h"

#include <gtest/gtest.h>

#include "engine/log/LogCapture.h"

namespace spokes {
namespace {

constexpr float kFrame = 0.1f;

// A press fed before BeginFrame belongs to the frame that call starts, while one fed after it
// belongs to the frame already running. Either way the next BeginFrame ends the press but leaves
// the key held.
TEST(InputState, APressIsDownForExactlyOneFrameWhenFedBetweenOrDuringFrames) {
  for (bool duringFrame : {false, true}) {
    SCOPED_TRACE(duringFrame ? "fed during the frame" : "fed between frames");
    InputState in;
    if (duringFrame) in.BeginFrame(kFrame);
    in.KeyDown(KeyCode::Space);
    if (!duringFrame) in.BeginFrame(kFrame);
    EXPECT_TRUE(in.GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(in.GetKey(KeyCode::Space));
    in.BeginFrame(kFrame);
    EXPECT_FALSE(in.GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(in.GetKey(KeyCode::Space));
    in.KeyUp(KeyCode::Space);
    // The release is fed during the frame and shows at once, without waiting for another
    // BeginFrame.
    EXPECT_TRUE(in.GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(in.GetKey(KeyCode::Space));
    in.BeginFrame(kFrame);
    EXPECT_FALSE(in.GetKeyUp(KeyCode::Space));
  }
}

// Both events arrive before the frame starts. Keeping only the final state would lose the tap, so
// the press and the release are recorded apart from whether the key is held.
TEST(InputState, AKeyTappedWithinOneFrameIsBothDownAndUpButNotHeld) {
  InputState in;
  in.KeyDown(KeyCode::Return);
  in.KeyUp(KeyCode::Return);
  in.BeginFrame(kFrame);
  EXPECT_TRUE(in.GetKeyDown(KeyCode::Return));
  EXPECT_TRUE(in.GetKeyUp(KeyCode::Return));
  EXPECT_FALSE(in.GetKey(KeyCode::Return));
}

TEST(InputState, RepeatedDownEventsOfAHeldKeyAreNoNewPress) {
  InputState in;
  in.KeyDown(KeyCode::A);
  in.BeginFrame(kFrame);
  // The second frame clears the first press. Without it GetKeyDown would still be true from that
  // press and the check would say nothing about the repeat.
  in.BeginFrame(kFrame);
  in.KeyDown(KeyCode::A);
  EXPECT_FALSE(in.GetKeyDown(KeyCode::A));
  in.KeyUp(KeyCode::B);  // never pressed
  EXPECT_FALSE(in.GetKeyUp(KeyCode::B));
}

// Opposite directions add up to 0 and doubled ones stay at 1, whether they come from keys, the
// d-pad or one of each: D with d-pad left gives 1 - 1 = 0.
TEST(InputState, RawMovementAxesFromKeysAndDpad) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    std::vector<ControllerButton> pad;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {"nothing", {}, {}, 0, 0},
      {"right arrow", {KeyCode::RightArrow}, {}, 1, 0},
      {"A", {KeyCode::A}, {}, -1, 0},
      {"left and right cancel", {KeyCode::LeftArrow, KeyCode::D}, {}, 0, 0},
      {"W and up together", {KeyCode::W, KeyCode::UpArrow}, {}, 0, 1},
      {"S", {KeyCode::S}, {}, 0, -1},
      {"diagonal", {KeyCode::DownArrow, KeyCode::LeftArrow}, {}, -1, -1},
      {"d-pad up-right", {}, {ControllerButton::DpadUp, ControllerButton::DpadRight}, 1, 1},
      {"d-pad left against D", {KeyCode::D}, {ControllerButton::DpadLeft}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputState in;
    // The events below name the controller by this id, so it has to be added first.
    in.ControllerAdded(7, "pad");
    for (KeyCode k : c.keys) in.KeyDown(k);
    for (ControllerButton b : c.pad) in.ControllerButtonDown(7, b);
    in.BeginFrame(kFrame);
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), c.horizontal);
    EXPECT_EQ(in.GetAxisRaw("Vertical"), c.vertical);
  }
}

// For each axis the input further from 0 wins, whatever its sign. With the stick at 0.8 (down, so
// -0.8 here) and the up key at 1, the vertical axis is 1, while the horizontal one keeps the
// stick's -0.6.
TEST(InputState, AStickPushedFurtherThanTheKeysGivesItsOwnValue) {
  struct Case {
    float stickX, stickY;  // as the controller reports them: y down
    std::vector<KeyCode> keys;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {0.5f, -0.25f, {}, 0.5f, 0.25f},
      {0.1f, 0.15f, {}, 0, 0},                      // inside the dead zone
      {-0.6f, 0, {KeyCode::RightArrow}, 1, 0},      // the key is further
      {-0.6f, 0.8f, {KeyCode::UpArrow}, -0.6f, 1},  // each axis takes whichever is further
  };
  for (const Case& c : cases) {
    InputState in;
    in.ControllerAdded(1, "pad");
    in.ControllerAxisMoved(1, ControllerAxis::LeftX, c.stickX);
    in.ControllerAxisMoved(1, ControllerAxis::LeftY, c.stickY);
    for (KeyCode k : c.keys) in.KeyDown(k);
    in.BeginFrame(kFrame);
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), c.horizontal) << c.stickX;
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Vertical"), c.vertical) << c.stickY;
    // Where the right key beats the stick on the raw axis, the smoothed one still gives the stick:
    // after one frame of 0.1 s the key has only reached 0.3, which is nearer 0 than -0.6.
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), std::abs(c.stickX) > 0.19f ? c.stickX : 0)
        << "the smoothed axis passes a stick through unsmoothed, keys start at 0";
  }
}

TEST(InputState, SmoothedAxisRisesFallsAndSnapsOnReversal) {
  InputState in;
  in.KeyDown(KeyCode::RightArrow);
  std::vector<float> seen;
  // Five frames at 0.3 each would come to 1.5, so the last value also tests the cap.
  for (int i = 0; i < 5; ++i) {
    in.BeginFrame(kFrame);
    seen.push_back(in.GetAxis("Horizontal"));
  }
  // 3 per second toward 1, capped at 1
  EXPECT_NEAR(seen[0], 0.3f, 1e-5);
  EXPECT_NEAR(seen[2], 0.9f, 1e-5);
  EXPECT_FLOAT_EQ(seen[4], 1.f);

  in.KeyUp(KeyCode::RightArrow);
  in.BeginFrame(kFrame);
  EXPECT_NEAR(in.GetAxis("Horizontal"), 0.7f, 1e-5);  // back toward 0 at 3 per second
  EXPECT_NEAR(in.GetAxis("Horizontal"), 0.7f, 1e-5) << "a second read in a frame does not step";

  // The axis stands at 0.7 here. Moving on from there would give 0.4; dropping to 0 first gives
  // -0.3, so a reversal is felt in the very next frame.
  in.KeyDown(KeyCode::LeftArrow);
  in.BeginFrame(kFrame);
  EXPECT_NEAR(in.GetAxis("Horizontal"), -0.3f, 1e-5) << "reversing snaps to 0 first";
}

// The value has to move once per frame and not once per read: three unread frames of 0.1 s still
// add up to 0.9.
TEST(InputState, SmoothedAxisMovesInFramesNobodyReads) {
  InputState in;
  in.KeyDown(KeyCode::UpArrow);
  in.BeginFrame(kFrame);
  in.BeginFrame(kFrame);
  in.BeginFrame(kFrame);
  EXPECT_NEAR(in.GetAxis("Vertical"), 0.9f, 1e-5);
}

// Movement within a frame adds up and is scaled by 0.1: 10 + 5 gives 1.5 for x. The -5 for y
// becomes 0.5, because window y runs down and the axis runs up. The next frame clears the movement
// but keeps the position.
TEST(InputState, MouseAxesAreThisFramesMotionScaledWithYUp) {
  InputState in;
  in.BeginFrame(kFrame);
  in.MouseMotion({110, 50}, {10, 0});
  in.MouseMotion({115, 45}, {5, -5});
  EXPECT_FLOAT_EQ(in.GetAxisRaw("Mouse X"), 1.5f);
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), 0.5f);
  EXPECT_EQ(in.mousePosition(), Vector2(115, 45));
  in.BeginFrame(kFrame);
  EXPECT_FLOAT_EQ(in.GetAxisRaw("Mouse X"), 0.f);
  EXPECT_EQ(in.mousePosition(), Vector2(115, 45));
}

// The down and up flags cannot tell how often a button changed within a frame, so this list keeps
// the order: true for a press, false for a release. A button number out of range, such as 9, gives
// an empty list.
TEST(InputState, MouseButtonChangesListEveryPressAndReleaseOfTheFrameInOrder) {
  InputState in;
  in.BeginFrame(kFrame);
  EXPECT_TRUE(in.GetMouseButtonChanges(0).empty());
  in.MouseButtonDown(0);
  in.MouseButtonUp(0);
  in.MouseButtonDown(0);
  in.MouseButtonDown(0);  // a repeated press while held is no change
  EXPECT_EQ(in.GetMouseButtonChanges(0), (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(in.GetMouseButtonChanges(1).empty());
  EXPECT_TRUE(in.GetMouseButtonChanges(9).empty());
  in.BeginFrame(kFrame);
  EXPECT_TRUE(in.GetMouseButtonChanges(0).empty()) << "each frame starts without changes";
  // The button is still held from the frame before, so this frame's list starts with a release.
  in.MouseButtonUp(0);
  in.MouseButtonDown(0);
  EXPECT_EQ(in.GetMouseButtonChanges(0), (std::vector<bool>{false, true}));
  EXPECT_TRUE(in.GetMouseButton(0));
}

TEST(InputState, MouseButtonsHaveFrameEdges) {
  InputState in;
  in.MouseButtonDown(1);
  in.BeginFrame(kFrame);
  EXPECT_TRUE(in.GetMouseButtonDown(1));
  EXPECT_TRUE(in.GetMouseButton(1));
  EXPECT_FALSE(in.GetMouseButton(0));
  in.MouseButtonUp(1);
  in.BeginFrame(kFrame);
  EXPECT_TRUE(in.GetMouseButtonUp(1));
  EXPECT_FALSE(in.GetMouseButton(1));
  EXPECT_FALSE(in.GetMouseButton(9));
}

// Began lasts one frame, then the phase follows the movement of the current frame. An ended touch
// stays readable until the next BeginFrame and is gone after it.
TEST(InputState, TouchGoesThroughItsPhasesWithPerFrameMovement) {
  InputState in;
  in.TouchDown(0, {10, 10});
  in.BeginFrame(kFrame);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);

  in.BeginFrame(kFrame);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);

  in.TouchMove(0, {14, 7});
  // The two moves add up from where the frame started: from (10, 10) to (20, 5) is (10, -5), not
  // just the last step of (6, -2).
  in.TouchMove(0, {20, 5});
  Touch moved = in.GetTouch(0);
  EXPECT_EQ(moved.phase, TouchPhase::Moved);
  EXPECT_EQ(moved.position, Vector2(20, 5));
  EXPECT_EQ(moved.deltaPosition, Vector2(10, -5));

  in.BeginFrame(kFrame);
  EXPECT_EQ(in.GetTouch(0).deltaPosition, Vector2(0, 0));
  in.TouchUp(0);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  in.BeginFrame(kFrame);
  EXPECT_EQ(in.touchCount(), 0);
}

// A touch has a single phase, so unlike a key it cannot show its start and end in one frame. The
// end waits for the following frame, and the touch is removed in the one after that.
TEST(InputState, ATapWithinOneFrameIsSeenBeganThenEnded) {
  for (bool cancel : {false, true}) {
    InputState in;
    in.TouchDown(3, {5, 5});
    cancel ? in.TouchCancel(3) : in.TouchUp(3);
    in.BeginFrame(kFrame);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    in.BeginFrame(kFrame);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, cancel ? TouchPhase::Canceled : TouchPhase::Ended);
    in.BeginFrame(kFrame);
    EXPECT_EQ(in.touchCount(), 0);
  }
}

TEST(InputState, TwoFingersAreTrackedApart) {
  InputState in;
  in.TouchDown(0, {1, 1});
  in.TouchDown(1, {100, 100});
  in.BeginFrame(kFrame);
  // This second frame takes both touches past Began. A finger lifted while still in Began would
  // have its end put off to the next frame.
  in.BeginFrame(kFrame);
  in.TouchMove(1, {90, 100});
  in.TouchUp(0);
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Moved);
  in.BeginFrame(kFrame);
  ASSERT_EQ(in.touchCount(), 1);
  // GetTouch takes a position in the list, not a finger id: once finger 0 is gone, finger 1 moves
  // up to position 0.
  EXPECT_EQ(in.GetTouch(0).fingerId, 1);
}

TEST(InputState, GetTouchOutOfRangeIsLoggedNotACrash) {
  LogCapture log;
  InputState in;
  in.BeginFrame(kFrame);
  // A bad index gives a placeholder touch, with fingerId -1 to tell it from a real one.
  Touch t = in.GetTouch(0);
  EXPECT_EQ(t.fingerId, -1);
  EXPECT_TRUE(log.Contains("GetTouch(0)"));
}

TEST(InputState, ControllersComeAndGoAndUnplugReleasesTheirButtons) {
  InputState in;
  in.ControllerAdded(4, "First pad");
  in.ControllerAdded(9, "Second pad");
  in.ControllerButtonDown(9, ControllerButton::A);
  in.BeginFrame(kFrame);
  EXPECT_EQ(in.GetJoystickNames(), (std::vector<std::string>{"First pad", "Second pad"}));
  EXPECT_TRUE(in.GetControllerButtonDown(ControllerButton::A));
  EXPECT_FALSE(in.GetControllerButton(ControllerButton::B));

  in.BeginFrame(kFrame);
  // No button-up event comes for the held button, so removing the controller has to release it.
  // The release shows like any other, for one frame, so code waiting for it is not left hanging.
  in.ControllerRemoved(9);
  EXPECT_EQ(in.GetJoystickNames(), (std::vector<std::string>{"First pad"}));
  EXPECT_FALSE(in.GetControllerButton(ControllerButton::A));
  EXPECT_TRUE(in.GetControllerButtonUp(ControllerButton::A));
  in.BeginFrame(kFrame);
  EXPECT_FALSE(in.GetControllerButtonUp(ControllerButton::A));
}

TEST(InputState, AReleaseJustBeforeUnpluggingIsNotLost) {
  InputState in;
  in.ControllerAdded(2, "pad");
  in.ControllerButtonDown(2, ControllerButton::Start);
  in.BeginFrame(kFrame);
  // The press is over by now and the button merely held. Removal then finds the button already up,
  // and must keep the release recorded just before instead of clearing it along with the
  // controller.
  in.BeginFrame(kFrame);
  in.ControllerButtonUp(2, ControllerButton::Start);  // a controller resets its buttons ...
  in.ControllerRemoved(2);                            // ... as it goes
  EXPECT_TRUE(in.GetControllerButtonUp(ControllerButton::Start));
}

// The stick counts as a direction only past half its travel: 0.4 is outside the dead zone of the
// movement axes, yet gives no direction. With the stick at (0.2, 0.6) only Down is held.
TEST(InputState, ControllerDirectionsFromDpadOrStickPastHalf) {
  struct Case {
    const char* name;
    float x, y;
    ControllerButton pad;
    ControllerDirection held;
  };
  const Case cases[] = {
      {"stick up", 0, -0.7f, ControllerButton::Count, ControllerDirection::Up},
      {"stick down", 0.2f, 0.6f, ControllerButton::Count, ControllerDirection::Down},
      {"stick left", -0.9f, 0, ControllerButton::Count, ControllerDirection::Left},
      {"d-pad right", 0, 0, ControllerButton::DpadRight, ControllerDirection::Right},
      {"stick barely right", 0.4f, 0, ControllerButton::Count, ControllerDirection::None},
  };
  const ControllerDirection all[] = {ControllerDirection::Up, ControllerDirection::Down,
                                     ControllerDirection::Left, ControllerDirection::Right};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputState in;
    in.ControllerAdded(1, "pad");
    in.ControllerAxisMoved(1, ControllerAxis::LeftX, c.x);
    in.ControllerAxisMoved(1, ControllerAxis::LeftY, c.y);
    // The stick rows pass Count, which stands for no button here and must not affect the
    // directions.
    in.ControllerButtonDown(1, c.pad);
    in.BeginFrame(kFrame);
    for (ControllerDirection d : all) EXPECT_EQ(in.GetControllerDirection(d), d == c.held);
  }
}

TEST(InputState, AnUnknownAxisReadsZeroAndIsReportedOnce) {
  LogCapture log;
  InputState in;
  // Both ways of reading share one record of reported names, so an axis misspelt in code that runs
  // every frame does not flood the log.
  EXPECT_EQ(in.GetAxis("Jump"), 0.f);
  EXPECT_EQ(in.GetAxisRaw("Jump"), 0.f);
  EXPECT_EQ(log.Count("\"Jump\""), 1u);
}

TEST(InputState, ResetForgetsEverythingHeldAndQueued) {
  InputState in;
  in.KeyDown(KeyCode::W);
  in.BeginFrame(kFrame);
  in.ControllerAdded(1, "pad");
  in.SetAcceleration({0, 0, -1});
  in.KeyDown(KeyCode::S);  // still queued
  in.Reset();
  // The frame after Reset would bring in the S press if it had stayed queued, and would move the
  // vertical axis away from 0.
  in.BeginFrame(kFrame);
  EXPECT_FALSE(in.anyKey());
  EXPECT_TRUE(in.GetJoystickNames().empty());
  EXPECT_EQ(in.acceleration(), Vector3(0, 0, 0));
  EXPECT_EQ(in.GetAxis("Vertical"), 0.f);
}

}  // namespace
}  // namespace spokes
