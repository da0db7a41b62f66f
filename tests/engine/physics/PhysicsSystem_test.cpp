/*
 * Runs scenes through the engine with a PhysicsSystem and checks that components and the physics
 * world stay in step both ways. Transforms, colliders and settings changed from code must reach
 * the world, and simulated poses, collision reports and ray hits must come back to the game
 * objects. Each frame is exactly one fixed step, so distances follow from speed times the number
 * of frames. The last tests compare two whole runs bit by bit and try the components in an engine
 * without physics.
 */
#include "engine/physics/PhysicsSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace spokes {
namespace {

constexpr double kStep = 0.02;  // one fixed step per frame

// Writes every report it receives as "<owner>:<hook>:<other object>".
class ReportLog : public Behaviour {
  SPOKES_COMPONENT(ReportLog)
 public:
  // One list for all instances, so the order of reports across different objects can be compared.
  // It outlives each test, which is why SetUp clears it.
  static std::vector<std::string>& Entries() {
    static std::vector<std::string> entries;
    return entries;
  }
  std::vector<Collision> collisions;
  void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
  void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
  void OnCollisionEnter(Collision& c) override {
    // Copied, so the contacts can be examined after the hook has returned.
    collisions.push_back(c);
    Note("CollisionEnter", *c.collider);
  }
  void OnCollisionExit(Collision& c) override { Note("CollisionExit", *c.collider); }
  void Note(const char* hook, Collider& other) {
    Entries().push_back(gameObject()->name + ":" + hook + ":" + other.gameObject()->name);
  }
};

struct PhysicsScene : ::testing::Test {
  // Must stay the first member: the two below are initialised from it in declaration order. The
  // engine owns the system and the scene; they are only referred to here.
  Engine engine;
  PhysicsSystem* physics = engine.AddSystem(std::make_unique<PhysicsSystem>());
  Scene& scene = engine.CreateScene("Test");

  void SetUp() override {
    engine.SetActiveScene(scene);
    ReportLog::Entries().clear();
  }
  // `at` is a world position even for a child, because it is set after the parent.
  GameObject* Make(const std::string& name, Vector3 at, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, &scene);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetPosition(at);
    return go;
  }
  GameObject* Box(const std::string& name, Vector3 at, Vector3 size, bool trigger = false) {
    GameObject* go = Make(name, at);
    auto* box = go->AddComponent<BoxCollider>();
    // Set after the component was added, so every test with a Box also relies on edited fields
    // reaching the world.
    box->size = size;
    box->isTrigger = trigger;
    return go;
  }
  Rigidbody* Ball(const std::string& name, Vector3 at, float radius = 0.5f) {
    GameObject* go = Make(name, at);
    go->AddComponent<SphereCollider>()->radius = radius;
    return go->AddComponent<Rigidbody>();
  }
  void Steps(int n) { engine.RunFrames(n, kStep); }
  PhysicsWorld& world() { return physics->world(); }
};

TEST_F(PhysicsScene, BallFallsOntoABoxColliderAndItsTransformFollows) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody* ball = Ball("Ball", {0, 4, 0});
  Steps(150);
  // The ground's top is at -0.5 + 0.5 = 0, so the ball's centre rests one radius above it. The
  // fall of 3.5 m takes about 0.85 s of the 3 s run.
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
  EXPECT_NEAR(ball->position().y, ball->transform()->position().y, 1e-5f);
}

// The collider is on Wheel but the body is on its parent Rider. Both hear of the gate, while the
// gate is told of the collider's object, Wheel, and not of Rider. The order counts too: the gate,
// then the wheel, then the body's object.
TEST_F(PhysicsScene, TriggerReportsReachTheColliderObjectItsBodyAndTheTrigger) {
  world().SetGravity({0, 0, 0});
  Box("Gate", {0, 0, 0}, {2, 2, 2}, true)->AddComponent<ReportLog>();
  GameObject* rider = Make("Rider", {-4, 0, 0});
  rider->AddComponent<ReportLog>();
  Rigidbody* body = rider->AddComponent<Rigidbody>();
  GameObject* wheel = Make("Wheel", {-4, 0, 0}, rider);
  wheel->AddComponent<SphereCollider>()->radius = 0.3f;
  wheel->AddComponent<ReportLog>();
  ASSERT_EQ(wheel->GetComponent<SphereCollider>()->attachedRigidbody(), body);
  body->SetVelocity({10, 0, 0});
  // 80 steps at 0.2 m each take the rider from x = -4 to 12, in and out of the gate, so each hook
  // is called exactly once per object.
  Steps(80);
  std::vector<std::string> expected = {"Gate:TriggerEnter:Wheel", "Wheel:TriggerEnter:Gate",
                                       "Rider:TriggerEnter:Gate", "Gate:TriggerExit:Wheel",
                                       "Wheel:TriggerExit:Gate",  "Rider:TriggerExit:Gate"};
  EXPECT_EQ(ReportLog::Entries(), expected);
}

TEST_F(PhysicsScene, CollisionReportCarriesContactsTheOtherSideAndImpactSpeed) {
  GameObject* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  ground->AddComponent<ReportLog>();
  Rigidbody* ball = Ball("Ball", {0, 3, 0});
  auto* log = ball->gameObject()->AddComponent<ReportLog>();
  Steps(60);
  // One enter although the ball stays in contact for the rest of the run.
  ASSERT_EQ(log->collisions.size(), 1u);
  const Collision& c = log->collisions[0];
  EXPECT_EQ(c.gameObject, ground);
  // The ground has a collider but no Rigidbody.
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_EQ(c.transform, ground->transform());
  ASSERT_FALSE(c.contacts.empty());
  EXPECT_NEAR(c.contacts[0].normal.y, 1, 1e-3f);  // towards the ball
  // Measured as the other side's velocity minus the ball's own. A fall of 2.5 m gives about 7 m/s
  // downwards, so the ball sees +7.
  EXPECT_GT(c.relativeVelocity.y, 6.0f);          // the ground rushing up at the ball
  EXPECT_EQ(ReportLog::Entries().front(), "Ground:CollisionEnter:Ball");
}

TEST_F(PhysicsScene, MovingATransformFromCodeTeleportsTheBodyAndKeepsItsVelocity) {
  world().SetGravity({0, 0, 0});
  Rigidbody* ball = Ball("Ball", {0, 0, 0});
  ball->SetVelocity({0, 0, 5});
  Steps(1);
  ball->transform()->SetPosition({10, 2, 0});
  Steps(1);
  // The teleport puts z back to 0 and the kept 5 m/s adds one step, 5 * 0.02 = 0.1.
  EXPECT_NEAR(glm::distance(ball->transform()->position(), Vector3(10, 2, 0.1f)), 0, 1e-4f);
  EXPECT_NEAR(ball->velocity().z, 5, 1e-4f);
}

// The wheel has a body of its own and no joint to the root, so only the transform hierarchy can
// carry it along. Its body must be moved as well, or the next step would write the old pose back
// to its transform.
TEST_F(PhysicsScene, MovingAParentMovesTheBodiesBelowIt) {
  world().SetGravity({0, 0, 0});
  GameObject* root = Make("Bike", {0, 0, 0});
  root->AddComponent<Rigidbody>();
  root->AddComponent<BoxCollider>();
  GameObject* wheel = Make("Wheel", {0, 0, 2}, root);
  wheel->AddComponent<SphereCollider>();
  Rigidbody* wheelBody = wheel->AddComponent<Rigidbody>();
  Steps(2);
  root->transform()->SetPosition({50, 0, 0});  // a respawn moves only the root
  Steps(1);
  EXPECT_NEAR(glm::distance(wheelBody->position(), Vector3(50, 0, 2)), 0, 1e-4f);
  EXPECT_NEAR(glm::distance(wheel->transform()->position(), Vector3(50, 0, 2)), 0, 1e-4f);
}

TEST_F(PhysicsScene, CentreOfMassChangeKeepsThePose) {
  world().SetGravity({0, 0, 0});
  GameObject* frame = Make("Frame", {1, 2, 3});
  frame->transform()->SetRotation(glm::angleAxis(0.4f, Vector3(0, 0, 1)));
  frame->AddComponent<BoxCollider>()->size = {0.4f, 0.6f, 1.4f};
  Rigidbody* rb = frame->AddComponent<Rigidbody>();
  Steps(1);
  Vector3 before = frame->transform()->position();
  // Repeated with a step after each change, so even a small shift of the pose would add up. The
  // last pass has i = 4, which leaves the centre at (0, 0.5, 0) for the check below.
  for (int i = 0; i < 5; ++i) {
    rb->SetCenterOfMass(i % 2 ? Vector3(0, -0.3f, 0.2f) : Vector3(0, 0.5f, 0));
    Steps(1);
  }
  EXPECT_NEAR(glm::distance(frame->transform()->position(), before), 0, 1e-5f);
  EXPECT_NEAR(rb->worldCenterOfMass().y,
              before.y + (frame->transform()->rotation() * Vector3(0, 0.5f, 0)).y, 1e-4f);
}

// Down the ray from y = 2.2 stand the frame's top at 1.35, the mud trigger's at 1, the wheel's at
// 0.85 and the ground's at 0. Each filter setting should therefore pick a different one.
TEST_F(PhysicsScene, RaycastSkipsItsOwnBodiesAndTriggers) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  Box("Mud", {0, 0.5f, 0}, {4, 1, 4}, true);
  GameObject* bike = Make("Bike", {0, 1.2f, 0});
  bike->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 1.2f};
  Rigidbody* frame = bike->AddComponent<Rigidbody>();
  // Kinematic, so nothing falls away from the ray.
  frame->SetKinematic(true);
  GameObject* wheelObject = Make("Wheel", {0, 0.5f, 0}, bike);
  wheelObject->AddComponent<SphereCollider>()->radius = 0.35f;
  Rigidbody* wheel = wheelObject->AddComponent<Rigidbody>();
  wheel->SetKinematic(true);
  auto* joint = wheelObject->AddComponent<ConfigurableJoint>();
  joint->connectedBody = frame;
  joint->SetConnectedBody(frame);

  RaycastHit hit;
  Physics::SyncTransforms();  // the fields set above reach the world now, not at the next step

  ASSERT_TRUE(Physics::Raycast({0, 2.2f, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.rigidbody, frame);
  EXPECT_EQ(hit.transform, bike->transform());
  RaycastFilter own;
  // Ignoring the frame must also skip the wheel jointed to it; otherwise the wheel would be hit
  // before the ground.
  own.ignoreBody = frame;
  ASSERT_TRUE(Physics::Raycast({0, 2.2f, 0}, {0, -1, 0}, hit, Mathf::kInfinity, own));
  EXPECT_EQ(hit.collider->gameObject()->name, "Ground");
  EXPECT_NEAR(hit.distance, 2.2f, 1e-3f);
  own.hitTriggers = true;
  ASSERT_TRUE(Physics::Raycast({0, 2.2f, 0}, {0, -1, 0}, hit, Mathf::kInfinity, own));
  EXPECT_EQ(hit.collider->gameObject()->name, "Mud");
  // Frame, wheel and ground: without a filter nothing is ignored except triggers.
  EXPECT_EQ(Physics::RaycastAll({0, 2.2f, 0}, {0, -1, 0}).size(), 3u);
}

TEST_F(PhysicsScene, ColliderEditedOrMovedFromCodeTakesEffectBeforeTheNextStep) {
  GameObject* ramp = Box("Ramp", {0, 0, 0}, {2, 1, 2});
  ramp->GetComponent<BoxCollider>()->size = {2, 3, 2};
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  // The edited height of 3 about y = 0 puts the top at 1.5; the height passed to Box would give
  // 0.5.
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
  ramp->transform()->SetLocalScale({1, 2, 1});
  ramp->transform()->SetPosition({0, 1, 0});
  Steps(1);
  ASSERT_TRUE(Physics::Raycast({0, 9, 0}, {0, -1, 0}, hit));
  // Scale 2 makes the height 6, and half of that above the new centre at y = 1 is 4.
  EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);
}

TEST_F(PhysicsScene, DeactivatedObjectStopsCollidingAndReportsNothingMore) {
  world().SetGravity({0, 0, 0});
  GameObject* coin = Box("Coin", {0, 0, 0}, {1, 1, 1}, true);
  coin->AddComponent<ReportLog>();
  Rigidbody* ball = Ball("Ball", {-3, 0, 0});
  ball->SetVelocity({10, 0, 0});
  // 4 m of travel, from x = -3 to 1, enough to have entered the coin, which the ball touches from
  // x = -1 on.
  Steps(20);
  ASSERT_FALSE(ReportLog::Entries().empty());
  coin->SetActive(false);
  // Cleared after the deactivation, so a report sent by SetActive itself is not counted, only
  // those from later steps.
  ReportLog::Entries().clear();
  Steps(40);
  EXPECT_TRUE(ReportLog::Entries().empty());
  RaycastHit hit;
  // Triggers are included, so the coin would be hit if its collider were still in the world.
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, Mathf::kInfinity, {true}));
}

// The same little bike, rolled by the same torques, in two separate engines.
std::vector<float> RideOnce() {
  // Everything lives in this call and is torn down on return, so the second run starts from
  // nothing the first one left.
  Engine engine;
  engine.AddSystem(std::make_unique<PhysicsSystem>());
  Scene& scene = engine.CreateScene("Ride");
  engine.SetActiveScene(scene);
  GameObject* ground = GameObject::Create("Ground", &scene);
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->size = {100, 1, 100};
  GameObject* bike = GameObject::Create("Bike", &scene);
  bike->transform()->SetPosition({0, 0.8f, 0});
  bike->AddComponent<BoxCollider>()->size = {0.2f, 0.3f, 1.0f};
  Rigidbody* frame = bike->AddComponent<Rigidbody>();
  frame->SetMass(15);
  std::vector<Rigidbody*> bodies{frame};
  for (float z : {-0.6f, 0.6f}) {
    GameObject* w = GameObject::Create("Wheel", &scene);
    w->transform()->SetParent(bike->transform(), false);
    w->transform()->SetLocalPosition({0, -0.45f, z});
    w->AddComponent<SphereCollider>()->radius = 0.35f;
    Rigidbody* rb = w->AddComponent<Rigidbody>();
    rb->SetMaxAngularVelocity(Mathf::kInfinity);
    auto* j = w->AddComponent<ConfigurableJoint>();
    // Every axis but angularX is locked, the one the drive torque turns the wheel about.
    j->xMotion = j->yMotion = j->zMotion = ConfigurableJointMotion::Locked;
    j->angularYMotion = j->angularZMotion = ConfigurableJointMotion::Locked;
    j->SetConnectedBody(frame);
    bodies.push_back(rb);
  }
  std::vector<float> poses;
  for (int i = 0; i < 200; ++i) {
    // Index 2 is the wheel at z = 0.6, since the frame went in first. The torque lasts one step
    // and is given along the bike's present right, so it follows the bike as it turns.
    bodies[2]->AddTorque(bike->transform()->right() * 30.0f);
    // The centre jumps between -0.1 and 0.1 every 25 steps, so the runs also cover changing it
    // under load.
    frame->SetCenterOfMass({0, i % 50 < 25 ? -0.1f : 0.1f, 0});
    engine.RunFrames(1, kStep);
  }
  for (Rigidbody* rb : bodies) {
    Vector3 p = rb->transform()->position();
    Quaternion q = rb->transform()->rotation();
    // Seven floats per body in the order frame, rear, front: 21 in all, with the frame's z at
    // index 2.
    poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return poses;
}

TEST(PhysicsDeterminism, TwoIdenticalRunsGiveBitIdenticalPoses) {
  std::vector<float> first = RideOnce();
  std::vector<float> second = RideOnce();
  ASSERT_EQ(first.size(), second.size());
  // Compares bytes and not values, so even a difference in the last bit, or between 0 and -0,
  // fails.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  // Two runs that never moved would match as well and prove nothing.
  EXPECT_GT(std::fabs(first[2]), 0.5f);  // it rode somewhere
}

TEST(PhysicsWithoutSystem, ComponentsSayWhyTheyDoNothing) {
  Engine engine;
  Scene& scene = engine.CreateScene("Bare");
  engine.SetActiveScene(scene);
  GameObject* go = GameObject::Create("Lonely", &scene);
  // In place before the components are added, because they report the missing system as they are
  // added and not at the first frame.
  LogCapture errors;
  Rigidbody* rb = go->AddComponent<Rigidbody>();
  go->AddComponent<BoxCollider>();
  EXPECT_TRUE(errors.Contains(
      "Rigidbody on 'Lonely' has no physics: the engine runs without a PhysicsSystem"));
  EXPECT_TRUE(errors.Contains("BoxCollider on 'Lonely' has no physics"));
  EXPECT_EQ(rb->body(), nullptr);
  // Must be harmless although the component has no body behind it.
  rb->AddForce({0, 10, 0});
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  engine.RunFrames(3, kStep);
  // Exactly where it was created: no gravity and no push reached it.
  EXPECT_EQ(go->transform()->position(), Vector3(0, 0, 0));
}

}  // namespace
}  // namespace spokes
