#include "riding/camera/BicycleCamera.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/log/LogCapture.h"
#include "engine/math/Euler.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "riding/camera/BicycleLookup.h"

namespace spokes {
namespace {

// Stand-ins for the bicycle's controller and its box collider: the camera finds them by class
// name and reads only the collider's `center`.
struct CameraTestBicycle : Behaviour {
  SPOKES_COMPONENT(CameraTestBicycle)
};
struct CameraTestBox : Behaviour {
  SPOKES_COMPONENT(CameraTestBox)
 public:
  Vector3 center{0, 0, 0};
  struct Extra {
    Vector3 center{9, 9, 9};  // a nested field of the same name is not the collider's centre
    void Fields(FieldVisitor& v) { v.Field("center", center); }
  } extra;
  // The nested struct is visited first, so a search that takes the first "center" at any depth
  // would return (9, 9, 9) instead of the collider's own value.
  void Fields(FieldVisitor& v) override {
    Behaviour::Fields(v);
    v.Field("extra", extra);
    v.Field("center", center);
  }
};
SPOKES_REGISTER_COMPONENT(CameraTestBicycle);
SPOKES_REGISTER_COMPONENT(CameraTestBox);

constexpr double kFrame = 1.0 / 60;

class BicycleCameraTest : public ::testing::Test {
 protected:
  BicycleCameraTest() {
    BicycleLookup::bicycleClass = "CameraTestBicycle";
    BicycleLookup::colliderClass = "CameraTestBox";
    engine.AddSystem(std::make_unique<InputSystem>());
    engine.CreateScene("GamePlay");
  }
  ~BicycleCameraTest() override {
    BicycleLookup::bicycleClass = "BicycleController";
    BicycleLookup::colliderClass = "BoxCollider";
  }

  // The box sits on the root and the controller on a child, so the camera has to get from the
  // controller it finds up to the root. The "Frame" child also counts in childCount().
  GameObject* Bicycle(Vector3 position, float heading, Vector3 boxCenter = {0, 0.5f, 0}) {
    GameObject* bike = GameObject::Create("Bicycle");
    bike->transform()->SetPosition(position);
    bike->transform()->SetEulerAngles({0, heading, 0});
    bike->AddComponent<CameraTestBox>()->center = boxCenter;
    GameObject* frame = GameObject::Create("Frame");  // the controller sits below the root here
    frame->transform()->SetParent(bike->transform(), false);
    frame->AddComponent<CameraTestBicycle>();
    return bike;
  }
  // The chase camera with its look-around, which is disabled unless a test says otherwise.
  BicycleCamera* Camera(float distance, float height, bool stunt = false, bool lookAround = false) {
    GameObject* go = GameObject::Create("Main Camera");
    auto* cam = go->AddComponent<BicycleCamera>();
    cam->distance = distance;
    cam->height = height;
    cam->stuntCamera = stunt;
    look = go->AddComponent<PerfectMouseLook>();
    look->SetEnabled(lookAround);
    return cam;
  }
  // Compare the result through Mathf::DeltaAngle, since headings such as 350 and -10 are the same
  // direction.
  static float Heading(const Transform* t) { return t->eulerAngles().y; }

  Engine engine;
  // Set by Camera(), so it is null until a test has called that.
  PerfectMouseLook* look = nullptr;
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(BicycleCameraTest, FreeRideNegativeDistancePutsTheCameraInFrontLookingBack) {
  GameObject* bike = Bicycle({10, 0, 5}, 0);
  BicycleCamera* cam = Camera(-3, 1.75f);
  engine.RunFrames(1, kFrame);
  EXPECT_EQ(cam->target.get(), bike->transform()) << "the target is the bicycle's root";
  EXPECT_GT(cam->usedDistance, -3.f) << "the ride opens with the camera sliding out";

  engine.RunFrames(400, kFrame);
  Transform* t = cam->transform();
  // The bicycle faces +z from z 5, and a distance of -3 behind it is 3 in front: 5 - (-3) = 8.
  ExpectNear(t->position(), {10, 1.75f, 8}, 1e-3f);
  ExpectNear(t->forward(), glm::normalize(Vector3{10, 0, 5} - t->position()), 1e-4f);
  EXPECT_LT(t->forward().z, 0.f) << "looking back at the rider";
}

TEST_F(BicycleCameraTest, StuntFramingFollowsTheColliderCentreWithLoweredHeights) {
  GameObject* bike = Bicycle({0, 1, 0}, 90, {0, 0.5f, 0.3f});
  BicycleCamera* cam = Camera(5, 2.5f, true);
  cam->lookAtHeight = 1;
  engine.RunFrames(1, kFrame);

  Transform* follow = cam->target.get();
  ASSERT_NE(follow, nullptr);
  EXPECT_EQ(follow->gameObject()->name, "Follow");
  EXPECT_EQ(follow->parent(), bike->transform());
  // The height is 1 + 0.5. Turned with the bicycle's heading of 90, the 0.3 would end up on x
  // instead of z.
  ExpectNear(follow->position(), {0, 1.5f, 0.3f}, 1e-5f);  // centre added in world axes
  // Both heights drop by 0.5, which balances the follow point's place 0.5 above the root: 1.5 +
  // 2.0 gives the same 3.5 as 1 + 2.5.
  EXPECT_FLOAT_EQ(cam->height, 2.0f);
  EXPECT_FLOAT_EQ(cam->lookAtHeight, 0.5f);

  engine.RunFrames(400, kFrame);
  ExpectNear(cam->transform()->position(), {-5, 3.5f, 0.3f}, 1e-3f);  // 2.0 above the follow point

  // PostStart() is not idempotent. The three children are "Frame" and two follow points, and the
  // height goes from 2.0 to 1.5.
  cam->PostStart();  // the session's second call adds another follow point and lowers again
  EXPECT_EQ(bike->transform()->childCount(), 3u);
  EXPECT_FLOAT_EQ(cam->height, 1.5f);
}

TEST_F(BicycleCameraTest, AHeadingFrom350To10IsChasedTheShortWay) {
  GameObject* bike = Bicycle({0, 0, 0}, 350);
  BicycleCamera* cam = Camera(4, 2.5f);
  // Starting at the bicycle's heading spares the camera a long first swing; the assertion below
  // confirms that it has settled before the turn.
  cam->transform()->SetEulerAngles({0, 350, 0});
  engine.RunFrames(300, kFrame);
  ASSERT_NEAR(Mathf::DeltaAngle(Heading(cam->transform()), 350), 0, 0.1f);

  bike->transform()->SetEulerAngles({0, 10, 0});
  for (int i = 0; i < 120; ++i) {
    engine.RunFrames(1, kFrame);
    // Measured from 350, the short way runs from 0 up to 20. A turn the long way would go negative
    // at once, and the upper bound catches an overshoot.
    const float turned = Mathf::DeltaAngle(350, Heading(cam->transform()));
    ASSERT_GE(turned, -0.1f) << "frame " << i;
    ASSERT_LE(turned, 20.1f) << "frame " << i;
  }
  EXPECT_NEAR(Mathf::DeltaAngle(Heading(cam->transform()), 10), 0, 0.1f);
}

TEST_F(BicycleCameraTest, WithoutABicycleTheSetUpLeavesTheTargetAndTheSecondCallCompletesIt) {
  BicycleCamera* cam = Camera(4, 2.5f);
  LogCapture log(LogLevel::Warn);  // waiting for the bicycle is normal: a warning
  // Two frames are needed: a warning repeated every frame would be counted twice.
  engine.RunFrames(2, kFrame);
  EXPECT_EQ(cam->target.get(), nullptr);
  EXPECT_EQ(log.Count("no target to chase with"), 1u) << "said once, not every frame";

  GameObject* bike = Bicycle({0, 0, 0}, 0);
  // The target is set within this call; no further frame is run before the check.
  cam->PostStart();
  EXPECT_EQ(cam->target.get(), bike->transform());
}

TEST_F(BicycleCameraTest, AStuntBicycleWithoutABoxColliderIsFramedByItsRoot) {
  GameObject* bike = GameObject::Create("Bicycle");
  bike->AddComponent<CameraTestBicycle>();
  LogCapture log;
  BicycleCamera* cam = Camera(5, 2.5f, true);
  engine.RunFrames(1, kFrame);
  EXPECT_EQ(cam->target.get(), bike->transform());
  // Without a collider centre there is no follow point, so the height is not lowered either.
  EXPECT_FLOAT_EQ(cam->height, 2.5f);
  EXPECT_TRUE(log.Contains("has no box collider"));
}

TEST_F(BicycleCameraTest, AfterAnAutoRotateDragTheChaseResumesFromWhereTheDragLeftIt) {
  Bicycle({0, 0, 0}, 0);
  BicycleCamera* cam = Camera(4, 2.5f, false, true);
  look->autoRotate = true;
  engine.RunFrames(200, kFrame);
  EXPECT_FALSE(look->movement);

  for (int i = 0; i < 15; ++i) {
    // Motion is fed in before every frame, because with autoRotate the look-around lets go once
    // the pointer stops.
    Input::state().MouseMotion({0, 0}, {25, 0});
    engine.RunFrames(1, kFrame);
    EXPECT_TRUE(look->movement);
  }
  // The cap of 200 frames turns a look-around that never lets go into a failed assertion instead
  // of an endless loop.
  int waited = 0;
  while (look->movement && waited++ < 200) engine.RunFrames(1, kFrame);
  ASSERT_FALSE(look->movement) << "released once the pointer stopped";
  float off = std::abs(Mathf::DeltaAngle(Heading(cam->transform()), 0));
  ASSERT_GT(off, 10.f) << "the drag turned the camera away from behind the bicycle";

  for (int i = 0; i < 240; ++i) {
    engine.RunFrames(1, kFrame);
    // The bicycle faces 0, so this is the angle still to be made up. It is compared with the
    // previous frame's value: it may not grow, and may not shrink by 10 degrees or more in one
    // frame.
    const float now = std::abs(Mathf::DeltaAngle(Heading(cam->transform()), 0));
    ASSERT_LE(now, off + 1e-3f) << "turning back, never away, frame " << i;
    ASSERT_GT(now, off - 10.f) << "smoothly, without a jump, frame " << i;
    off = now;
  }
  EXPECT_LT(off, 0.5f);
}

TEST_F(BicycleCameraTest, ALookAroundWithoutAutoRotateKeepsTheChaseFromTurning) {
  GameObject* bike = Bicycle({0, 0, 0}, 0);
  BicycleCamera* cam = Camera(4, 2.5f, false, true);
  engine.RunFrames(1, kFrame);
  // Without autoRotate, movement is reported although no pointer motion was fed in, so the
  // bicycle's turn to 90 below must leave the camera at 0.
  EXPECT_TRUE(look->movement);
  bike->transform()->SetEulerAngles({0, 90, 0});
  engine.RunFrames(120, kFrame);
  EXPECT_NEAR(Mathf::DeltaAngle(Heading(cam->transform()), 0), 0, 0.1f);
}

TEST_F(BicycleCameraTest, TheChaseMovesOnEveryFrameWithTheBicycleAsItIsDrawn) {
  // Physics steps at 50 Hz under 60 Hz frames; a camera chasing the last step's pose would stand
  // still for one frame in six.
  engine.AddSystem(std::make_unique<PhysicsSystem>());
  GameObject* bike = Bicycle({0, 0, 0}, 0);
  bike->AddComponent<SphereCollider>();
  auto* body = bike->AddComponent<Rigidbody>();
  // Without gravity the bicycle keeps exactly 9 m/s along z, which makes the expected step per
  // frame constant.
  body->SetUseGravity(false);
  body->SetVelocity({0, 0, 9});
  BicycleCamera* cam = Camera(4, 2.5f);
  // One second lets the camera's lag settle, so that from here on it moves as fast as the bicycle.
  engine.RunFrames(60, kFrame);
  float lastZ = cam->transform()->position().z;
  for (int i = 0; i < 60; ++i) {
    engine.RunFrames(1, kFrame);
    float z = cam->transform()->position().z;
    // A frame should move the camera 9 / 60 = 0.15 m. Following raw physics poses it would move
    // 0.18 m on a frame with a step and nothing on a frame without one, both far outside the
    // tolerance.
    EXPECT_NEAR(z - lastZ, 9 * kFrame, 1e-3) << "frame " << i;
    lastZ = z;
  }
}

}  // namespace
}  // namespace spokes
