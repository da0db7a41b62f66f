// The AI driver on a vehicle of the simplest kind (it turns as steered and speeds up or slows as
// driven, on flat ground): it follows a chain from node to node and round again, slows in time
// for a braking node and a sharp turn, steers round a rider in its way, lets go when disabled,
// and puts its vehicle back on the path when it is stuck or has fallen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "riding/ai/AIDriver.h"
#include "riding/ai/AINode.h"
#include "riding/ai/DrivingRules.h"

namespace spokes {
namespace {

// Turns at up to 60 degrees a second at full lock, accelerates at 3 m/s², brakes at 6 m/s².
class TestVehicle : public Behaviour, public DrivingControls {
  SPOKES_COMPONENT(TestVehicle)
 public:
  float throttle = 0, brake = 0, steer = 0;
  float speed = 0;
  bool blocked = false;  // stands against a wall: goes nowhere whatever it is told
  bool upright = true;
  int recovered = 0;
  Vector3 recoveredAt{0, 0, 0}, recoveredFacing{0, 0, 0};

  void SetDriving(float t, float b, float s) override {
    throttle = t;
    brake = b;
    steer = s;
  }
  Vector3 DrivingPosition() const override { return transform()->position(); }
  Vector3 DrivingForward() const override { return transform()->forward(); }
  float DrivingSpeed() const override { return speed; }
  bool DrivingUpright() const override { return upright; }
  void RecoverTo(const Vector3& position, const Vector3& forward) override {
    ++recovered;
    recoveredAt = position;
    recoveredFacing = forward;
    blocked = false;
    upright = true;
    speed = 0;
    Place(position, forward);
  }
  void Place(const Vector3& position, const Vector3& forward) {
    transform()->SetPosition(position);
    transform()->SetEulerAngles({0, std::atan2(forward.x, forward.z) * 180 / 3.14159265f, 0});
  }
  void FixedUpdate() override {
    const float dt = 0.02f;
    if (blocked) {
      speed = 0;
      return;
    }
    speed = std::max(0.0f, speed + (throttle * 3 - brake * 6) * dt);
    transform()->Rotate({0, steer * 60 * dt, 0}, true);
    transform()->SetPosition(transform()->position() + transform()->forward() * speed * dt);
  }
};

struct DriverTest : ::testing::Test {
  DriverTest() { engine.CreateScene("Main"); }

  // A closed chain through `points`, nodes "1", "2", ... each facing the next.
  std::vector<AINode*> Chain(const std::vector<Vector3>& points) {
    GameObject* path = GameObject::Create("Path");
    std::vector<AINode*> nodes;
    for (size_t i = 0; i < points.size(); ++i) {
      GameObject* go = GameObject::Create(std::to_string(i + 1));
      go->transform()->SetParent(path->transform());
      go->transform()->SetPosition(points[i]);
      nodes.push_back(go->AddComponent<AINode>());
    }
    const size_t n = nodes.size();
    for (size_t i = 0; i < n; ++i) {
      nodes[i]->nextNode = nodes[(i + 1) % n]->transform();
      nodes[i]->previousNode = nodes[(i + n - 1) % n]->transform();
      const Vector3 d = points[(i + 1) % n] - points[i];
      nodes[i]->transform()->SetEulerAngles({0, std::atan2(d.x, d.z) * 180 / 3.14159265f, 0});
    }
    return nodes;
  }
  // A vehicle at `at` facing `facing`, its driver heading for `first`, enabled.
  AIDriver* Rider(const std::string& name, const Vector3& at, const Vector3& facing,
                  AINode* first) {
    GameObject* go = GameObject::Create(name);
    TestVehicle* v = go->AddComponent<TestVehicle>();
    v->Place(at, facing);
    AIDriver* d = go->AddComponent<AIDriver>();
    d->SetNextNode(first->transform());
    return d;
  }
  static TestVehicle& VehicleOf(AIDriver* d) { return *d->GetComponent<TestVehicle>(); }
  void Run(
      double seconds, const std::function<void()>& each = [] {}) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.02)); ++i) {
      engine.Frame(0.02);
      each();
    }
  }
  Engine engine;
};

std::vector<Vector3> Circle(int n, float radius) {
  std::vector<Vector3> points;
  for (int i = 0; i < n; ++i) {
    const float a = 2 * 3.14159265f * i / n;
    points.push_back({radius * std::sin(a), 0, radius * std::cos(a) - radius});
  }
  return points;
}

TEST_F(DriverTest, ReachesEachNodeInTurnAndGoesRoundTheClosedChainAgain) {
  std::vector<AINode*> nodes = Chain(Circle(10, 30));
  AIDriver* driver = Rider("Rider", {-6, 0, -2}, {1, 0, 0}, nodes[1]);
  std::vector<std::string> order;
  Run(60, [&] {
    if (driver->lastNode() &&
        (order.empty() || order.back() != driver->lastNode()->gameObject()->name))
      order.push_back(driver->lastNode()->gameObject()->name);
  });
  ASSERT_GE(order.size(), 12u) << "it stopped following the chain";
  for (size_t i = 0; i < order.size(); ++i)
    EXPECT_EQ(order[i], std::to_string((i + 1) % 10 + 1)) << "step " << i;
  EXPECT_GE(driver->laps, 1);
  EXPECT_EQ(driver->recoveries, 0);
}

TEST_F(DriverTest, WithoutANodeLeavesTheControlsToWhoeverElseDrives) {
  std::vector<AINode*> nodes = Chain(Circle(10, 30));
  GameObject* go = GameObject::Create("Rider");
  TestVehicle* vehicle = go->AddComponent<TestVehicle>();
  vehicle->Place({-6, 0, -2}, {1, 0, 0});
  AIDriver* driver = go->AddComponent<AIDriver>();
  // Something else (a test, a player's hand) works the controls of a vehicle whose driver has no
  // node yet: the driver neither fights it every step nor when it is switched off.
  vehicle->SetDriving(0.7f, 0, 0.3f);
  Run(1);
  driver->SetEnabled(false);
  driver->SetEnabled(true);
  Run(1);
  EXPECT_EQ(vehicle->throttle, 0.7f);
  EXPECT_EQ(vehicle->steer, 0.3f);

  // Given a node it drives; told to stop it lets go once and then leaves the controls alone.
  driver->SetNextNode(nodes[1]->transform());
  Run(1);
  EXPECT_EQ(vehicle->throttle, 1);
  driver->SetNextNode(nullptr);
  Run(0.1);
  EXPECT_EQ(vehicle->throttle, 0);
  EXPECT_EQ(vehicle->steer, 0);
  vehicle->SetDriving(0.5f, 0, -0.2f);
  Run(1);
  driver->SetEnabled(false);
  EXPECT_EQ(vehicle->throttle, 0.5f);
  EXPECT_EQ(vehicle->steer, -0.2f);
}

// A rider's pace scales the speed the path's nodes ask for; without a node speed its own top
// speed holds.
struct PaceCase {
  const char* what;
  float nodeSpeed;  // 0: the nodes ask nothing
  float pace;
  float expected;  // m/s along the straight
};

class DriverPace : public DriverTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(DriverPace, ScalesWhatTheNodesAsk) {
  const PaceCase& c = GetParam();
  std::vector<Vector3> points;
  for (int k = 0; k < 12; ++k) points.push_back({0, 0, 20.0f * k});
  points.push_back({300, 0, 100});
  std::vector<AINode*> nodes = Chain(points);
  for (AINode* node : nodes) node->speed = c.nodeSpeed;
  AIDriver* driver = Rider("Rider", {0, 0, -10}, {0, 0, 1}, nodes[0]);
  driver->topSpeed = 10;
  driver->pace = c.pace;
  float atNode = -1;
  Run(30, [&] {
    if (atNode < 0 && driver->lastNode() == nodes[7]->transform()) atNode = VehicleOf(driver).speed;
  });
  ASSERT_GE(atNode, 0) << "never reached node 8";
  EXPECT_NEAR(atNode, c.expected, 0.8f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Driver, DriverPace,
    ::testing::Values(PaceCase{"the nodes' own speed", 8, 1, 8},
                      PaceCase{"a slower rider", 8, 0.75f, 6},
                      PaceCase{"a faster rider", 6, 1.25f, 7.5f},
                      PaceCase{"no node speed: the top speed, whatever the pace", 0, 0.5f, 10}),
    [](const ::testing::TestParamInfo<PaceCase>& info) {
      return "Case" + std::to_string(info.index);
    });

// How fast the vehicle goes as it passes a marked node, and how fast it went 40 m before.
struct SlowingCase {
  const char* what;
  bool brakingNode;
  float turnRadius;  // a hairpin of this radius after node 8; 0: a wide turn
  int measuredAt;    // the node (index) passing which the speed is measured
  float atMostAtNode;
};

class DriverSlows : public DriverTest, public ::testing::WithParamInterface<SlowingCase> {};

TEST_P(DriverSlows, InTimeForWhatLiesAhead) {
  const SlowingCase& c = GetParam();
  // A long straight to node 8 (at z = 140), then back along a parallel straight.
  std::vector<Vector3> points;
  for (int k = 0; k < 8; ++k) points.push_back({0, 0, 20.0f * k});
  const float r = c.turnRadius > 0 ? c.turnRadius : 40;
  for (int k = 1; k < 8; ++k) {
    const float a = 3.14159265f * k / 8;
    points.push_back({r - r * std::cos(a), 0, 140 + r * std::sin(a)});
  }
  for (int k = 7; k >= 1; --k) points.push_back({2 * r, 0, 20.0f * k});
  std::vector<AINode*> nodes = Chain(points);
  nodes[7]->braking = c.brakingNode;
  AIDriver* driver = Rider("Rider", {0, 0, -10}, {0, 0, 1}, nodes[0]);
  driver->topSpeed = 10;
  float before = 0, atNode = 0;
  bool passed = false;
  Run(40, [&] {
    const float z = driver->transform()->position().z;
    if (z < 100) before = VehicleOf(driver).speed;
    if (!passed && driver->lastNode() == nodes[c.measuredAt]->transform()) {
      passed = true;
      atNode = VehicleOf(driver).speed;
    }
  });
  ASSERT_TRUE(passed) << "never reached the marked node";
  EXPECT_GE(before, 9) << "it dawdled on the straight";
  EXPECT_LE(atNode, c.atMostAtNode) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Driver, DriverSlows,
    ::testing::Values(SlowingCase{"a braking node asks the driver's braking speed", true, 0, 7,
                                  5.0f + 0.8f},
                      SlowingCase{"a hairpin of 6 m allows what the grip gives", false, 6, 9,
                                  DrivingRules::TurnSpeed(6, 0.45f) + 0.8f}),
    [](const ::testing::TestParamInfo<SlowingCase>& info) {
      return info.param.brakingNode ? std::string("BrakingNode") : std::string("SharpTurn");
    });

TEST_F(DriverSlows, NotForAWideTurn) {
  // Without braking node or tight turn, the driver keeps its top speed through node 8.
  std::vector<Vector3> points;
  for (int k = 0; k < 12; ++k) points.push_back({0, 0, 20.0f * k});
  points.push_back({300, 0, 100});
  std::vector<AINode*> nodes = Chain(points);
  AIDriver* driver = Rider("Rider", {0, 0, -10}, {0, 0, 1}, nodes[0]);
  driver->topSpeed = 10;
  float atNode = 0;
  Run(20, [&] {
    if (driver->lastNode() == nodes[7]->transform() && atNode == 0)
      atNode = VehicleOf(driver).speed;
  });
  EXPECT_GT(atNode, 9.5f);
}

TEST_F(DriverTest, WhenStuckIsPutBackAtTheLastNodeFacingTheNext) {
  std::vector<AINode*> nodes = Chain(Circle(10, 30));
  AIDriver* driver = Rider("Rider", {-6, 0, -2}, {1, 0, 0}, nodes[1]);
  TestVehicle& vehicle = VehicleOf(driver);
  Run(8, [] {});  // past a few nodes
  ASSERT_NE(driver->lastNode(), nullptr);
  Transform* last = driver->lastNode();
  vehicle.blocked = true;
  Run(driver->stuckSeconds - 0.5);
  EXPECT_EQ(vehicle.recovered, 0) << "put back before it had a chance";
  Run(1);
  ASSERT_EQ(vehicle.recovered, 1);
  EXPECT_EQ(driver->recoveries, 1);
  EXPECT_LT(glm::length(vehicle.recoveredAt - last->position()), 1e-3f);
  const Vector3 toNext = glm::normalize(
      last->gameObject()->GetComponent<AINode>()->nextNode->position() - last->position());
  EXPECT_GT(glm::dot(vehicle.recoveredFacing, toNext), 0.999f);
  Run(10);
  EXPECT_GT(driver->nodesReached, 3) << "did not ride on after being put back";
}

TEST_F(DriverTest, WhenFallenIsPutBackAfterAMomentNotAtOnce) {
  std::vector<AINode*> nodes = Chain(Circle(10, 30));
  AIDriver* driver = Rider("Rider", {-6, 0, -2}, {1, 0, 0}, nodes[1]);
  TestVehicle& vehicle = VehicleOf(driver);
  Run(3);
  vehicle.upright = false;
  Run(driver->fallenSeconds - 0.2);
  EXPECT_EQ(vehicle.recovered, 0);
  Run(0.4);
  EXPECT_EQ(vehicle.recovered, 1);
  EXPECT_TRUE(vehicle.upright);
}

TEST_F(DriverTest, StuckBeforeAnyNodeGoesBackToWhereItStarted) {
  std::vector<AINode*> nodes = Chain(Circle(10, 30));
  AIDriver* driver = Rider("Rider", {-6, 0, -2}, {1, 0, 0}, nodes[1]);
  TestVehicle& vehicle = VehicleOf(driver);
  vehicle.blocked = true;
  Run(driver->stuckSeconds + 0.5);
  ASSERT_EQ(vehicle.recovered, 1);
  EXPECT_LT(glm::length(vehicle.recoveredAt - Vector3(-6, 0, -2)), 1e-3f);
}

TEST_F(DriverTest, DisabledLetsGoOfTheControlsAndEnabledDrivesOn) {
  std::vector<AINode*> nodes = Chain(Circle(10, 30));
  AIDriver* driver = Rider("Rider", {-6, 0, -2}, {1, 0, 0}, nodes[1]);
  TestVehicle& vehicle = VehicleOf(driver);
  Run(2);
  EXPECT_EQ(vehicle.throttle, 1);
  driver->SetEnabled(false);
  EXPECT_EQ(vehicle.throttle, 0);
  EXPECT_EQ(vehicle.brake, 0);
  EXPECT_EQ(vehicle.steer, 0);
  const int reached = driver->nodesReached;
  Run(4);
  EXPECT_EQ(vehicle.throttle, 0) << "drove while disabled";
  driver->SetEnabled(true);
  Run(6);
  EXPECT_GT(driver->nodesReached, reached);
}

TEST_F(DriverTest, SteersRoundARiderStandingInItsWay) {
  std::vector<Vector3> points;
  for (int k = 0; k < 10; ++k) points.push_back({0, 0, 15.0f * k});
  points.push_back({60, 0, 70});
  std::vector<AINode*> nodes = Chain(points);
  AIDriver* standing = Rider("Standing", {0, 0, 50}, {0, 0, 1}, nodes[4]);
  standing->SetEnabled(false);
  AIDriver* driver = Rider("Rider", {0, 0, -5}, {0, 0, 1}, nodes[0]);
  driver->topSpeed = 6;
  float closest = 100;
  Run(16, [&] {
    closest = std::min(closest, DrivingRules::FlatDistance(driver->transform()->position(),
                                                           standing->transform()->position()));
  });
  EXPECT_GT(closest, 1.2f) << "it rode into the rider in its way";
  EXPECT_GT(driver->transform()->position().z, 60) << "it stopped behind";
}

}  // namespace
}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::TestVehicle);
