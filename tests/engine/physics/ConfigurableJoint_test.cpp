/*
 * Checks a configurable joint in a running engine, using a small suspension fork loaded from scene
 * JSON. The fixture loads the scene and looks up the joint and its slider. The tests then change
 * the joint or the transform, step the simulation and compare the slider's resting place with the
 * balance of weight and spring force. Frames must run between a change and its check, because the
 * bodies move only when physics steps.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TempContent.h"

namespace spokes {
namespace {

// The resting places expected below are worked out with this value, so it must agree with the
// gravity of the simulation.
constexpr float kG = 9.81f;

// A fork: a kinematic frame holding a 2 kg slider on a joint that may only move along y.
const char* kForkScene = R"({ "objects": [
  { "name": "Frame", "id": "frame", "position": [0, 3, 0],
    "components": [
      { "type": "Rigidbody", "id": "frameRb", "fields": { "mass": 20, "isKinematic": true } },
      { "type": "BoxCollider", "fields": { "size": [0.2, 0.2, 1], "material": "Frame" } } ],
    "children": [
      { "name": "Slider", "position": [0, -0.5, 0],
        "components": [
          { "type": "SphereCollider", "fields": { "radius": 0.2, "material": "Tyre" } },
          { "type": "Rigidbody", "fields": { "mass": 2, "maxAngularVelocity": 50 } },
          { "type": "ConfigurableJoint", "fields": {
              "connectedBody": { "ref": "frameRb" },
              "xMotion": 0, "yMotion": 1, "zMotion": 0,
              "angularXMotion": 0, "angularYMotion": 0, "angularZMotion": 0,
              "linearLimit": { "limit": 0.05 },
              "linearLimitSpring": { "spring": 4000, "damper": 120 } } } ] } ] } ] })";

struct Fork : ::testing::Test {
  // Declared before engine, so the temporary content outlives it on teardown.
  test::TempContent content;
  Engine engine;
  // Both pointers are borrowed from the loaded scene. A failed ASSERT in SetUp skips the test
  // body, so tests can use them without a null check.
  ConfigurableJoint* joint = nullptr;
  Rigidbody* slider = nullptr;

  void SetUp() override {
    engine.AddSystem(std::make_unique<PhysicsSystem>());
    content.Scene("Fork", kForkScene);
    ASSERT_TRUE(SceneManager::LoadScene("Fork")) << SceneManager::LastError();
    joint = FindObjectOfType<ConfigurableJoint>();
    ASSERT_NE(joint, nullptr);
    slider = joint->GetComponent<Rigidbody>();
  }
  // Negative when the slider hangs below the joint's rest position.
  float Offset() const { return joint->joint()->LinearOffset().y; }
  // Simulates 5 seconds, 250 steps of 0.02 s, for the swinging to die down.
  void Settle() { engine.RunFrames(250, 0.02); }
};

TEST_F(Fork, SceneFileSetsTheJointRecordsBodiesAndSharedMaterials) {
  EXPECT_EQ(joint->yMotion, ConfigurableJointMotion::Limited);
  EXPECT_FLOAT_EQ(joint->linearLimit.limit, 0.05f);
  EXPECT_FLOAT_EQ(joint->linearLimitSpring.damper, 120);
  EXPECT_FLOAT_EQ(slider->mass(), 2);
  EXPECT_FLOAT_EQ(slider->maxAngularVelocity(), 50);
  ASSERT_NE(joint->joint(), nullptr);
  EXPECT_EQ(joint->joint()->connectedBody(), joint->connectedBody->body());
  auto tyre = slider->GetComponent<SphereCollider>()->material;
  ASSERT_NE(tyre, nullptr);
  EXPECT_EQ(tyre->name, "Tyre");
  EXPECT_EQ(tyre, Assets::Load<PhysicMaterial>("Tyre"));  // one shared object per name
}

TEST_F(Fork, LimitedAxisWithSpringRestsPastTheLimitByTheWeightOverTheSpring) {
  Settle();
  // The spring acts only beyond the 0.05 limit. It carries 2 x 9.81 = 19.62 N, which stretches it
  // by 19.62 / 4000 = 0.0049, so the slider rests near -0.0549. The tolerance is small enough to
  // tell this from a hard stop at -0.05.
  EXPECT_NEAR(Offset(), -(0.05f + 2 * kG / 4000), 2e-3f);
  EXPECT_NEAR(slider->transform()->position().x, 0, 1e-4f);  // locked sideways
}

TEST_F(Fork, DriveSetAtRunTimeHoldsItsTargetAgainstTheLoad) {
  // With the limit spring cleared and the axis free, only the drive holds the slider up. It sags
  // by 19.62 / 20000, about 0.001, below whichever target is set.
  joint->SetLinearLimitSpring({0, 0});
  joint->SetYMotion(ConfigurableJointMotion::Free);
  joint->SetYDrive({20000, 600, Mathf::kInfinity});
  Settle();
  EXPECT_NEAR(Offset(), -2 * kG / 20000, 1e-3f);
  joint->SetTargetPosition({0, 0.1f, 0});
  Settle();
  EXPECT_NEAR(Offset(), 0.1f - 2 * kG / 20000, 1e-3f);
}

TEST_F(Fork, LockingTheAxisAtRunTimeMakesTheForkRigid) {
  // Settling first leaves the slider about 0.055 down, so the lock has to bring it back and not
  // merely hold it.
  Settle();
  joint->SetYMotion(ConfigurableJointMotion::Locked);
  Settle();
  EXPECT_NEAR(Offset(), 0, 2e-3f);
}

TEST_F(Fork, SettingTheAxisKeepsTheSliderTurnedTheWayItWasSet) {
  Quaternion steered = glm::angleAxis(0.3f, Vector3(0, 1, 0));
  for (int i = 0; i < 20; ++i) {
    // Turning and setting the axis again on each frame would let a small error in the joint's
    // anchoring build up over 20 steps.
    slider->transform()->SetRotation(steered);
    joint->SetAxis({1, 0, 0});
    engine.RunFrames(1, 0.02);
  }
  // The absolute value is needed because a quaternion and its negation are the same rotation.
  // Falling back to the unturned pose would give cos(0.15), about 0.989, and fail.
  EXPECT_NEAR(std::fabs(glm::dot(slider->transform()->rotation(), steered)), 1, 1e-4f);
}

// The turn is written to the transform and the body takes it only at the next physics sync, so
// the joint must anchor to the pose just written, not to the body's pose of the last step.
TEST_F(Fork, SettingTheAxisOnceRightAfterATurnHoldsThatTurn) {
  // One step first, so that the body already has an earlier pose which differs from the turn
  // written next.
  engine.RunFrames(1, 0.02);
  const Quaternion steered = glm::angleAxis(0.3f, Vector3(0, 1, 0));
  slider->transform()->SetRotation(steered);
  joint->SetAxis({1, 0, 0});
  // Ten steps give a joint anchored to the old pose time to pull the slider back.
  engine.RunFrames(10, 0.02);
  EXPECT_NEAR(std::fabs(glm::dot(slider->transform()->rotation(), steered)), 1, 1e-4f);
}

}  // namespace
}  // namespace spokes
