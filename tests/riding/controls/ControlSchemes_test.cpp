// The three control schemes steering a real bicycle on flat ground, and the riding buttons'
// look: hidden for a controller, opacity and size from the settings.
#include <gtest/gtest.h>

#include "core/PrefKeys.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "riding/RideSimulation.h"
#include "riding/controls/ControlScheme.h"
#include "riding/controls/RidingControls.h"
#include "riding/controls/SteeringWheel.h"
#include "tests/riding/RideTesting.h"

namespace spokes {
namespace {

TEST(ControlSchemeRules, TiltGivesNothingInsideTheDeadZoneAndFullLockAtHalfAG) {
  // The value 0.28 lies midway between 0.06, still inside the dead zone, and 0.5, where full lock
  // begins, so it gives half steer. Readings that are not finite must give zero, or they would
  // spread into the steering.
  struct Case {
    float g, steer;
  } cases[] = {{0, 0},    {0.05f, 0}, {-0.06f, 0}, {0.28f, 0.5f}, {-0.28f, -0.5f},
               {0.5f, 1}, {0.9f, 1},  {-1.2f, -1}, {NAN, 0},      {INFINITY, 0}};
  for (const Case& c : cases) EXPECT_NEAR(ControlSchemes::TiltSteer(c.g), c.steer, 1e-5f) << c.g;
}

TEST(ControlSchemeRules, TheSteerButtonIsHeldUntilTheAxisReachesTheAmount) {
  // The sign of button is the side to press: 1 for right, -1 for left. It drops to 0 once the axis
  // is at or past the target, and a zero target presses neither side, even while the axis is still
  // off centre.
  struct Case {
    float target, axis;
    int button;
  } cases[] = {{0.5f, 0.2f, 1},   {0.5f, 0.5f, 0}, {0.5f, 0.7f, 0}, {-0.5f, -0.2f, -1},
               {-0.5f, -0.6f, 0}, {0, 0.3f, 0},    {0, -0.3f, 0},   {1, 0.99f, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(ControlSchemes::SteerButtonFor(c.target, c.axis), c.button)
        << c.target << " " << c.axis;
}

TEST(ControlSchemeRules, AStoredValueOutsideTheSchemesMeansButtons) {
  PlayerPrefs::OpenInMemory();
  // The values 3 and -1 lie just outside either end of the valid range and must fall back to
  // Buttons.
  const std::pair<int, ControlScheme> cases[] = {{0, ControlScheme::Buttons},
                                                 {1, ControlScheme::Tilt},
                                                 {2, ControlScheme::Wheel},
                                                 {3, ControlScheme::Buttons},
                                                 {-1, ControlScheme::Buttons}};
  for (auto [stored, scheme] : cases) {
    PrefKeys::kControls.Set(stored);
    EXPECT_EQ(ControlSchemes::Stored(), scheme) << stored;
  }
  PlayerPrefs::Close();
}

// Runs a ride with one stored scheme. A test sets preferences and the tilt sensor before Start,
// then changes input and measures the turn with TurnOver.
class ControlSchemesRide : public ::testing::Test {
 protected:
  ControlSchemesRide() { PlayerPrefs::OpenInMemory(); }
  ~ControlSchemesRide() override {
    // The input state is reached statically and outlives the fixture, so tilt, touches and
    // controllers left in it would carry over into the next test.
    Input::state().Reset();
    PlayerPrefs::Close();
  }
  // Starts riding forward with `scheme` stored, the riding controls wired to the ride's buttons.
  void Start(ControlScheme scheme) {
    // The scheme has to be stored before the controls run their first frame.
    PrefKeys::kControls.Set(static_cast<int>(scheme));
    std::string error;
    // A failed assertion here returns from Start only; the test body goes on with controls and
    // wheel still null.
    ASSERT_TRUE(test::StartRide(ride, "TrackFlat", 0, "0:forward")) << error;
    GameObject* panel = GameObject::Create("GameplayPanel");
    GameObject* wheelObject = GameObject::Create("SteeringWheel");
    wheelObject->AddComponent<RectTransform>()->sizeDelta = {240, 240};
    wheelObject->AddComponent<Image>();
    wheel = wheelObject->AddComponent<SteeringWheel>();
    // The wheel begins inactive, so finding it active later shows that the Wheel scheme switched
    // it on.
    wheelObject->SetActive(false);
    controls = panel->AddComponent<RidingControls>();
    controls->forward = &ride.button(0, kRideForward);
    controls->backward = &ride.button(0, kRideBackward);
    controls->right = &ride.button(0, kRideRight);
    controls->left = &ride.button(0, kRideLeft);
    controls->wheel = wheel;
    // The alpha of 0.5 is the authored opacity that the opacity setting scales: a setting of 0.5
    // gives 0.25.
    for (RideButton b : {kRideForward, kRideBackward, kRideRight, kRideLeft})
      ride.button(0, b).gameObject()->AddComponent<Image>()->color = {0.1f, 0.1f, 0.1f, 0.5f};
    ride.RunSeconds(2);  // up to speed, straight
    startHeading = ride.Sample().heading;
  }
  // Degrees turned (right positive) over `seconds`, and the mean steer axis meanwhile.
  float TurnOver(double seconds, float* meanSteer = nullptr) {
    // The heading is compared with startHeading, which is not updated here. A test that measures a
    // second turn must set startHeading again first, or the earlier turn is counted too.
    double sum = 0;
    int n = 0;
    test::RideFor(ride, seconds, [&](const RideSample&) {
      sum += ride.bicycle().customSteerAxis;
      ++n;
    });
    if (meanSteer) *meanSteer = static_cast<float>(sum / n);
    return test::Wrapped(ride.Sample().heading - startHeading);
  }
  // A drag on the wheel from its top to `degrees` clockwise, in steps of 10°.
  void TurnWheel(float degrees) {
    const RectGeometry g = wheel->GetComponent<RectTransform>()->geometry();
    const Vector2 c = g.LocalToScreen((g.localMin() + g.localMax()) * 0.5f);
    // Screen y grows downward, so subtracting the cosine puts 0 degrees at the top and growing
    // angles run clockwise: 90 gives a point 100 to the right of the centre. The pointer id 7 is
    // the one the release must use as well.
    auto at = [&](float deg) {
      const float r = deg * 3.14159265f / 180;
      return PointerEventData{7, {c.x + 100 * std::sin(r), c.y - 100 * std::cos(r)}};
    };
    wheel->OnPointerDown(at(0));
    // The step carries the sign of the turn, so 60 gives drags at 10, 20 and so on up to 60. Short
    // steps keep the direction clear even when the whole turn passes 180 degrees.
    const float step = degrees > 0 ? 10.f : -10.f;
    for (float d = step; std::abs(d) <= std::abs(degrees) + 1e-3f; d += step) wheel->OnDrag(at(d));
  }

  RideSimulation ride;
  RidingControls* controls = nullptr;
  SteeringWheel* wheel = nullptr;
  float startHeading = 0;
};

TEST_F(ControlSchemesRide, TiltSteersTheBicycleByTheAmountOfTilt) {
  Input::state().SetTiltSensorPresent(true);
  Start(ControlScheme::Tilt);
  EXPECT_EQ(controls->activeScheme(), ControlScheme::Tilt);
  Input::state().SetAcceleration({0.28f, 0, -0.96f});  // right side lowered about 16°
  float mean = 0;
  EXPECT_GT(TurnOver(3, &mean), 20);
  // The mean covers all three seconds, including the time the axis needs to build up, so the
  // tolerance is wide.
  EXPECT_NEAR(mean, 0.5f, 0.15f);
  // A reading of -0.6 is past half a g, so it asks for full left lock.
  Input::state().SetAcceleration({-0.6f, 0, -0.8f});  // well over to the left
  startHeading = ride.Sample().heading;
  EXPECT_LT(TurnOver(3, &mean), -20);
  EXPECT_LT(mean, -0.8f);
  Input::state().SetAcceleration({0.02f, 0, -1});  // held level: straight on
  // The bicycle gets a second to straighten before the heading is taken; otherwise the rest of the
  // left turn would count.
  ride.RunSeconds(1);
  startHeading = ride.Sample().heading;
  EXPECT_NEAR(TurnOver(2), 0, 3);
}

TEST_F(ControlSchemesRide, TiltWithoutASensorKeepsTheButtonsAndSaysSo) {
  Start(ControlScheme::Tilt);
  GameObject* note = GameObject::Create("TiltNote");
  // The note is attached only after Start has run two seconds, so the controls must still fill it
  // in on a later frame.
  controls->tiltNote = note->AddComponent<Text>();
  Input::state().SetAcceleration({0.5f, 0, -0.8f});
  EXPECT_NEAR(TurnOver(2), 0, 3);
  EXPECT_EQ(controls->activeScheme(), ControlScheme::Buttons);
  EXPECT_TRUE(note->activeSelf());
  EXPECT_EQ(controls->tiltNote->text, RidingControls::kNoTiltText);
  // The fallback has to leave the on-screen buttons working, not merely report Buttons as the
  // scheme.
  ride.button(0, kRideRight).OnPointerDown({});
  EXPECT_GT(TurnOver(2), 20);
}

TEST_F(ControlSchemesRide, TheWheelSteersWhileTurnedAndSpringsBackWhenLetGo) {
  Start(ControlScheme::Wheel);
  ASSERT_TRUE(wheel->gameObject()->activeSelf());
  // With raycastTarget off, the button's image no longer catches pointers while the wheel is in
  // use.
  EXPECT_FALSE(ride.button(0, kRideRight).GetComponent<Image>()->raycastTarget);
  TurnWheel(60);
  EXPECT_NEAR(wheel->angle(), 60, 1);
  // Positive z rotation is counterclockwise, so 60 degrees clockwise is -60, read back as 300.
  EXPECT_NEAR(wheel->transform()->localEulerAngles().z, 300, 1);  // turned clockwise
  float mean = 0;
  EXPECT_GT(TurnOver(3, &mean), 20);
  // Full lock is 120 degrees, so 60 degrees of wheel is half steer.
  EXPECT_NEAR(mean, 0.5f, 0.15f);
  TurnWheel(-200);  // past full lock the other way: held at full left
  EXPECT_NEAR(wheel->angle(), -120, 1);
  wheel->OnPointerUp({7, {0, 0}});
  ride.RunSeconds(0.5);
  EXPECT_EQ(wheel->angle(), 0);
  // The wheel is already centred; this extra time lets the bicycle itself come straight before it
  // is measured.
  ride.RunSeconds(0.5);
  startHeading = ride.Sample().heading;
  EXPECT_NEAR(TurnOver(2), 0, 3);
}

TEST_F(ControlSchemesRide, ButtonsIgnoreTiltAndTheWheelStaysAway) {
  // The sensor is present, so only the chosen scheme can keep the tilt below from steering.
  Input::state().SetTiltSensorPresent(true);
  Start(ControlScheme::Buttons);
  Input::state().SetAcceleration({0.5f, 0, -0.8f});
  EXPECT_NEAR(TurnOver(2), 0, 3);
  EXPECT_FALSE(wheel->gameObject()->activeSelf());
  ride.button(0, kRideLeft).OnPointerDown({});
  EXPECT_LT(TurnOver(2), -20);
}

TEST_F(ControlSchemesRide, ButtonsHideWhileAControllerIsUsedAndComeBackOnATouch) {
  PrefKeys::kButtonOpacity.Set(0.5f);
  PrefKeys::kButtonSize.Set(1.5f);
  Start(ControlScheme::Buttons);
  Image* forward = ride.button(0, kRideForward).GetComponent<Image>();
  EXPECT_FLOAT_EQ(forward->color.a, 0.25f);  // half of the authored 0.5
  EXPECT_FLOAT_EQ(forward->transform()->localScale().x, 1.5f);

  Input::state().ControllerAdded(3, "Pad");
  Input::state().ControllerButtonDown(3, ControllerButton::A);
  ride.Frame();
  EXPECT_TRUE(controls->buttonsHidden());
  EXPECT_FLOAT_EQ(forward->color.a, 0);
  // A new input frame is begun so that the release and the touch come after the frame in which the
  // pad was pressed.
  Input::state().BeginFrame(1 / 60.f);
  Input::state().ControllerButtonUp(3, ControllerButton::A);
  Input::state().TouchDown(0, {50, 50});
  ride.Frame();
  EXPECT_FALSE(controls->buttonsHidden());
  EXPECT_FLOAT_EQ(forward->color.a, 0.25f);
}

TEST_F(ControlSchemesRide, SettingsOutOfRangeAreHeldToSensibleValues) {
  PrefKeys::kButtonOpacity.Set(7.f);
  PrefKeys::kButtonSize.Set(0.01f);
  Start(ControlScheme::Buttons);
  Image* forward = ride.button(0, kRideForward).GetComponent<Image>();
  // An opacity of 7 is held to 1, leaving the authored 0.5 unchanged, and a size of 0.01 is raised
  // to 0.5.
  EXPECT_FLOAT_EQ(forward->color.a, 0.5f);
  EXPECT_FLOAT_EQ(forward->transform()->localScale().x, 0.5f);
}

}  // namespace
}  // namespace spokes
