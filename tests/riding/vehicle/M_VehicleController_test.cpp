/*
 * Drives a vehicle controller on a floating two-wheeled vehicle and reads the results from its
 * transforms, its MotorbikePhysics and the global time scale. Input arrives in two ways: through
 * the shared key state followed by engine frames, or by calling the controller's hooks and
 * collision handlers directly. The breathing and the spin after a hurdle are spread over time, so
 * their tests take a starting value, trigger the routine and step frames until it ends or a limit
 * is reached. Key state and time scale outlive a single engine, which is why the fixture resets
 * both at each end.
 */
#include "riding/vehicle/M_VehicleController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Euler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "tests/riding/RideTesting.h"

namespace spokes {
namespace {

constexpr double kFrame = 1.0 / 100;  // frames shorter than the spin's 0.01 s waits' resolution

// A vehicle floating in an empty world (no gravity): root with body, collider, MotorbikePhysics
// and the controller; a first child "Body" and a "HitMovePos" child.
class VehicleControllerTest : public ::testing::Test {
 protected:
  VehicleControllerTest() {
    engine.AddSystem(std::make_unique<InputSystem>());
    engine.AddSystem(std::make_unique<PhysicsSystem>());
    Input::state().Reset();
    Time::SetTimeScale(1);
    GameObject* root = GameObject::Create("Quad");
    // The root stays inactive until its children, wheels and hitMovePos are in place; the frame
    // after activation then starts the controller on a complete vehicle.
    root->SetActive(false);
    // Off the origin and turned by 30 degrees, local and world coordinates differ, so a slide
    // worked out in the wrong space would miss its destination.
    root->transform()->SetPositionAndRotation({3, 0, 4}, Euler(0, 30, 0));
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(root->transform(), false);
    GameObject* hit = GameObject::Create("HitMovePos");
    hit->transform()->SetParent(root->transform(), false);
    root->AddComponent<Rigidbody>()->SetUseGravity(false);
    root->AddComponent<BoxCollider>()->size = {1, 0.5f, 1.6f};
    motorbike = root->AddComponent<MotorbikePhysics>();
    motorbike->wheels = {MotorbikeWheel{{0, 0.3f, 0.6f}, 0.3f, true, false, {}, {}},
                         MotorbikeWheel{{0, 0.3f, -0.6f}, 0.3f, false, true, {}, {}}};
    controller = root->AddComponent<M_VehicleController>();
    controller->hitMovePos = hit->transform();
    root->SetActive(true);
    engine.Frame(kFrame);
  }
  ~VehicleControllerTest() override {
    Input::state().Reset();
    Time::SetTimeScale(1);
    engine.DestroyAll();
  }
  // The key is down for one frame and up for the next, so that a second Press of the same key
  // counts as a new press.
  void Press(KeyCode key) {
    Input::state().KeyDown(key);
    engine.Frame(kFrame);
    Input::state().KeyUp(key);
    engine.Frame(kFrame);
  }
  // Hands the controller a made-up collision without any physical contact. The speed is written
  // immediately before the call, with no frame between in which the physics could replace it.
  void HitTagged(const std::string& tag, float speedKmh) {
    GameObject* hurdle = GameObject::Create("Hurdle");
    hurdle->tag = tag;
    Collision c;
    c.gameObject = hurdle;
    c.contacts.push_back(ContactPoint{});
    motorbike->currentSpeed = speedKmh;
    controller->OnCollisionEnter(c);
  }
  // Relies on "Body" having been attached before "HitMovePos"; swapping the two in the constructor
  // would make the tests measure the wrong child.
  Transform* body() const { return controller->transform()->GetChild(0); }

  Engine engine;
  MotorbikePhysics* motorbike = nullptr;
  M_VehicleController* controller = nullptr;
};

TEST_F(VehicleControllerTest,
       PTogglesTheTimeScaleBetweenOneAndSevenTenthsAndFromPauseGivesOnePointSeven) {
  Press(KeyCode::P);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.7f);
  Press(KeyCode::P);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  // The three results fit 1.7 minus the current scale: 1 gives 0.7, 0.7 gives 1 and 0 gives 1.7.
  // The key must therefore still be handled while game time stands still.
  Time::SetTimeScale(0);
  Press(KeyCode::P);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.7f);
}

TEST_F(VehicleControllerTest, KeysAndHooksSteerThrottleAndBackThrottleTheMotorbike) {
  Input::state().KeyDown(KeyCode::A);
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(motorbike->steerInput, -0.5f);
  Input::state().KeyUp(KeyCode::A);
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(motorbike->steerInput, 0);
  // Assistance and the player's steering add up, with the player's share halved: 0.1 + 0.5 * 1 =
  // 0.6, just as the A key alone gave -0.5.
  controller->steerInputAI = 0.1f;
  controller->CarSteer(1);
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(motorbike->steerInput, 0.6f);
  // The throttle hooks reach the motorbike at once, whereas steering is read only after a frame.
  controller->CarAccelForward(0.8f);
  controller->CarAccelBack(0.3f);
  EXPECT_FLOAT_EQ(motorbike->throttleInput, 0.8f);
  EXPECT_FLOAT_EQ(motorbike->backThrottleInput, 0.3f);
  controller->SetEnabled(false);
  EXPECT_FLOAT_EQ(motorbike->throttleInput, 0);
}

TEST_F(VehicleControllerTest, BreathingRisesAndFallsOverTwelveStepsAndReturnsToTheStartScale) {
  // The routine started with the controller; follow one cycle from its start.
  controller->StopAllCoroutines();
  // The routine has already changed the scale during the constructor's frame, so both the scale
  // and the routine are started afresh to get a known phase.
  body()->SetLocalScale({1, 1, 1});
  controller->StartCoroutine(controller->BodyAnim());
  const float expected[] = {1.005f, 1.010f, 1.015f, 1.010f, 1.005f, 1.0f,
                            0.995f, 0.990f, 0.985f, 0.990f, 0.995f, 1.0f};
  // Starting the coroutine runs it up to its first wait, so the first step is visible before any
  // frame.
  float last = body()->localScale().y;
  EXPECT_NEAR(last, expected[0], 1e-5f);
  int step = 0;
  // Changes of the scale are counted, not frames, so the length of the waits is left open within
  // 200 frames. Stopping at step 11 keeps the index inside the twelve expected values.
  for (int frame = 0; frame < 200 && step < 11; ++frame) {
    engine.Frame(kFrame);
    const float now = body()->localScale().y;
    if (now != last) {
      ++step;
      EXPECT_NEAR(now, expected[step], 1e-5f) << "step " << step;
    }
    last = now;
  }
  EXPECT_EQ(step, 11);
  EXPECT_NEAR(body()->localScale().y, 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(body()->localScale().x, 1);
}

TEST_F(VehicleControllerTest,
       ARightHurdleAtFiftyDoesNothingButAbove50SlidesLeftAndTurnsOnceClockwise) {
  controller->StopAllCoroutines();  // no breathing: the body's scale is not in question here
  const Vector3 start = controller->transform()->position();
  // Exactly 50 is still below the trigger; the frame that follows would reveal a slide that had
  // begun anyway.
  HitTagged("RightHurdle", 50.0f);
  EXPECT_FALSE(controller->isInCollisionState);
  engine.Frame(kFrame);
  EXPECT_EQ(controller->transform()->position(), start);

  // Must be taken before the hit, because the first step already moves and turns the vehicle. The
  // point lies 10 to the left and 10 ahead, about 14.14 away: at 0.7 a step that is 21 steps,
  // while a full turn at 12 degrees takes 30.
  const Vector3 destination = controller->transform()->TransformPoint({-10, 0, 10});
  const float heading = body()->eulerAngles().y;
  HitTagged("RightHurdle", 50.1f);
  EXPECT_TRUE(controller->isInCollisionState);
  EXPECT_TRUE(motorbike->rb->isKinematic());
  controller->CarAccelForward(1);
  EXPECT_FLOAT_EQ(motorbike->throttleInput, 0);  // no throttle while spinning
  // The first step is taken at once: 12 degrees clockwise (heading up), 0.7 toward the point.
  EXPECT_NEAR(test::Wrapped(body()->eulerAngles().y - heading), 12, 1e-3f);
  EXPECT_NEAR(glm::length(controller->transform()->position() - start), 0.7f, 1e-4f);
  // Begins at 12 for the step taken inside the collision call, which the loop cannot see.
  float turned = 12, previous = body()->eulerAngles().y;
  for (int frame = 0; frame < 200 && controller->isInCollisionState; ++frame) {
    engine.Frame(kFrame);
    const float now = body()->eulerAngles().y;
    // Wrapping keeps the passage through 360 small: from 354 to 6 degrees counts as 12, not -348.
    // Frames without a step add 0, hence the check for at least 0.
    const float step = test::Wrapped(now - previous);
    EXPECT_GE(step, 0);
    turned += step;
    previous = now;
  }
  EXPECT_FALSE(controller->isInCollisionState);
  EXPECT_NEAR(turned, 360, 1e-2f);
  EXPECT_LT(glm::length(controller->transform()->position() - destination), 1e-3f);
  EXPECT_FALSE(motorbike->rb->isKinematic());
  // hitMovePos is back on the vehicle.
  EXPECT_EQ(controller->hitMovePos->parent(), controller->transform());
}

TEST_F(VehicleControllerTest, ALeftHurdleTurnsTheOtherWayAndGroundTagsNeverSpin) {
  controller->StopAllCoroutines();
  // At 80 the speed is well over the limit, so the tag alone has to prevent the spin.
  for (const char* ground : {"Road", "Grass", "Sand", "Snow"}) {
    HitTagged(ground, 80);
    EXPECT_FALSE(controller->isInCollisionState) << ground;
  }
  const float heading = body()->eulerAngles().y;
  const Vector3 destination = controller->transform()->TransformPoint({10, 0, 10});
  HitTagged("LeftHurdle", 60);
  EXPECT_NEAR(test::Wrapped(body()->eulerAngles().y - heading), -12, 1e-3f);
  for (int frame = 0; frame < 200 && controller->isInCollisionState; ++frame) engine.Frame(kFrame);
  EXPECT_LT(glm::length(controller->transform()->position() - destination), 1e-3f);
}

TEST_F(VehicleControllerTest, LeavingATriggerResetsTheSteeringAssistance) {
  controller->steerInputAI = 0.4f;
  controller->currentSteerInputUser = 0.9f;
  // The zone serves only as the argument; the handler is called directly and nothing has to enter
  // it first.
  GameObject* zone = GameObject::Create("Zone");
  auto* box = zone->AddComponent<BoxCollider>();
  controller->OnTriggerExit(*box);
  EXPECT_FLOAT_EQ(controller->steerInputAI, 0);
  // The player's share goes back to 0.5, not to zero like the assistance.
  EXPECT_FLOAT_EQ(controller->currentSteerInputUser, 0.5f);
}

}  // namespace
}  // namespace spokes
