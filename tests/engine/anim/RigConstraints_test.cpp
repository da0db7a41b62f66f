// Two-bone IK, multi-aim and multi-parent constraints on small hand-built chains.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/MultiAimConstraint.h"
#include "engine/anim/MultiParentConstraint.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/core/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/math/Euler.h"
#include "engine/math/Quat.h"

namespace spokes {
namespace {

// Compares axis by axis with non-fatal checks, so one failed call reports each axis that is off.
// The tolerance holds per axis, which lets two accepted points lie up to about 1.7 times as far
// apart.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Gives each test a fresh engine with a scene and an animation system, plus builders for small
// chains. A test wires up a constraint, calls Activate, moves targets and then runs Frame, after
// which the solved pose can be read back through Pos.
class RigTest : public ::testing::Test {
 protected:
  RigTest() {
    engine.CreateScene("Rig");
    engine.AddSystem(std::make_unique<AnimationSystem>());
  }
  GameObject* Node(const char* name, const Vector3& local, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    // Parenting comes before the position is set, so `local` is measured in the parent's space;
    // without a parent it is the world position.
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(local);
    return go;
  }
  // A leg of two 0.5 m bones hanging straight down from (0, 1, 0), slightly bent forward at the
  // knee, with its constraint (weight 1) and a target; the hint sits in front of the knee.
  TwoBoneIKConstraint* Leg() {
    root = Node("Thigh", {0, 1, 0});
    mid = Node("Shin", {0, -0.5f, 0}, root);
    tip = Node("Foot", {0, -0.5f, 0}, mid);
    // A dead straight chain defines no plane to bend in; five degrees at the knee give it one.
    mid->transform()->SetLocalEulerAngles({-5, 0, 0});
    target = Node("Target", {0, 0.2f, 0.3f});
    hint = Node("Hint", {0, 0.5f, 1});
    GameObject* holder = GameObject::Create("LegIK");
    // The scope stays open until Leg returns, so all five references are in place before it
    // closes. Activation is left to the test, which can move the target first.
    Engine::ConstructionScope scope(engine);
    auto* ik = holder->AddComponent<TwoBoneIKConstraint>();
    ik->root = root->transform();
    ik->mid = mid->transform();
    ik->tip = tip->transform();
    ik->target = target->transform();
    ik->hint = hint->transform();
    return ik;
  }
  void Activate(Component* c) { engine.Activate(*c->gameObject()); }
  Vector3 Pos(GameObject* go) { return go->transform()->position(); }

  Engine engine;
  // Null until Leg fills them in, so tests that build their own nodes must not use them. The
  // fixture does not delete these objects.
  GameObject *root = nullptr, *mid = nullptr, *tip = nullptr, *target = nullptr, *hint = nullptr;
};

// The target is √(0.8² + 0.3²) ≈ 0.854 m from the thigh, within the 1 m reach. Two 0.5 m bones
// then put the knee about 0.26 m off the middle of that line, at z ≈ 0.39 on the hint's side, so
// the 0.3 bound leaves room for rounding.
TEST_F(RigTest, TwoBoneIKPutsTheTipExactlyOnAReachableTargetAndBendsTowardsTheHint) {
  TwoBoneIKConstraint* ik = Leg();
  Activate(ik);
  engine.Frame(1.0 / 60);
  ExpectNear(Pos(tip), Pos(target));
  EXPECT_NEAR(glm::distance(Pos(root), Pos(mid)), 0.5f, 1e-4f);
  EXPECT_NEAR(glm::distance(Pos(mid), Pos(tip)), 0.5f, 1e-4f);
  EXPECT_GT(Pos(mid).z, 0.3f) << "the knee bends forward, towards the hint";

  // The same triangle flipped to the other side puts the knee at z ≈ -0.09, while the foot must
  // not move.
  hint->transform()->SetPosition({0, 0.5f, -1});
  engine.Frame(1.0 / 60);
  ExpectNear(Pos(tip), Pos(target));
  EXPECT_LT(Pos(mid).z, 0.0f) << "with the hint behind, the knee bends backward";
}

TEST_F(RigTest, TwoBoneIKPointsAStraightChainAtAnUnreachableTargetKeepingBoneLengths) {
  TwoBoneIKConstraint* ik = Leg();
  target->transform()->SetPosition({2, 1, 0});  // 2 m away, the leg spans 1 m
  Activate(ik);
  engine.Frame(1.0 / 60);
  EXPECT_NEAR(glm::distance(Pos(root), Pos(mid)), 0.5f, 1e-4f);
  EXPECT_NEAR(glm::distance(Pos(mid), Pos(tip)), 0.5f, 1e-4f);
  // The dot product of two unit vectors is 1 when they point the same way. With the length check
  // after it, this places the foot near (1, 1, 0), the point of the reach closest to the target.
  const Vector3 towards = glm::normalize(Pos(target) - Pos(root));
  EXPECT_NEAR(glm::dot(glm::normalize(Pos(tip) - Pos(root)), towards), 1.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(Pos(root), Pos(tip)), 1.0f, 1e-3f);
}

TEST_F(RigTest, TwoBoneIKWeightBlendsFromTheAnimatedPoseAndZeroLeavesItAlone) {
  TwoBoneIKConstraint* ik = Leg();
  Activate(ik);
  // Taken after activation but before the first frame, so it is the pose that the constraint
  // blends from.
  const Vector3 animated = Pos(tip);
  // Weight zero has to run first: it leaves the foot at `animated`, so the half-weight frame
  // starts from that same pose. The foot starts more than 0.3 m from the target, so a real blend
  // clears both 0.05 m margins.
  ik->SetWeight(0);
  engine.Frame(1.0 / 60);
  ExpectNear(Pos(tip), animated);
  ik->SetWeight(0.5f);
  engine.Frame(1.0 / 60);
  EXPECT_GT(glm::distance(Pos(tip), animated), 0.05f) << "half way";
  EXPECT_GT(glm::distance(Pos(tip), Pos(target)), 0.05f) << "only half way";
}

// Covers just the setter, so nothing is activated and no frame runs. NaN fails every ordered
// comparison and could slip through a plain clamp; here it must come out as 0.
TEST_F(RigTest, WeightsOutsideZeroToOneAreClamped) {
  TwoBoneIKConstraint* ik = Leg();
  struct Case {
    float set, expected;
  } cases[] = {{1.7f, 1},
               {-0.3f, 0},
               {0.25f, 0.25f},
               {std::numeric_limits<float>::quiet_NaN(), 0},
               {std::numeric_limits<float>::infinity(), 1}};
  for (const Case& c : cases) {
    ik->SetWeight(c.set);
    EXPECT_EQ(ik->weight(), c.expected) << "set " << c.set;
  }
}

TEST_F(RigTest, MultiAimTurnsTheAxisAtTheSourceWithinItsLimits) {
  GameObject* head = Node("Head", {0, 1.6f, 0});
  GameObject* look = Node("Look", {0, 1.6f, 10});
  GameObject* holder = GameObject::Create("HeadIK");
  MultiAimConstraint* aim;
  {
    // Closes before Activate is called, once the object, source and limits are set.
    Engine::ConstructionScope scope(engine);
    aim = holder->AddComponent<MultiAimConstraint>();
    aim->constrainedObject = head->transform();
    aim->sources = {{look->transform(), 1}};
    aim->minLimit = -30;
    aim->maxLimit = 30;
  }
  Activate(aim);
  // The heading is atan2(x, z) of the source as seen from the head: atan(3.64 / 10) ≈ 20° lies
  // within the limits, while 90° and about -87° are cut to 30 and -30.
  struct Case {
    Vector3 at;
    float yaw;  // expected heading of the head, degrees
  } cases[] = {{{3.64f, 1.6f, 10}, 20}, {{10, 1.6f, 0}, 30}, {{-10, 1.6f, 0.5f}, -30}};
  for (const Case& c : cases) {
    look->transform()->SetPosition(c.at);
    // Without this reset each case would start from the heading that the previous one left behind.
    head->transform()->SetRotation(kIdentity);  // what the animator would write
    engine.Frame(1.0 / 60);
    const Vector3 f = head->transform()->forward();
    // With x as the first argument the angle is measured from +z towards +x; 57.29578 turns
    // radians into degrees.
    EXPECT_NEAR(std::atan2(f.x, f.z) * 57.29578f, c.yaw, 0.3f) << "looking at x " << c.at.x;
    // Head and source are both at height 1.6, so turning must add no pitch.
    EXPECT_NEAR(f.y, 0, 1e-4f);
  }
}

TEST_F(RigTest, MultiParentFollowsItsSourceKeepingTheRestOffset) {
  GameObject* hips = Node("Hips", {0, 1, 0});
  GameObject* source = Node("HipTarget", {0, 1.2f, 0.1f});
  GameObject* holder = GameObject::Create("HipIK");
  MultiParentConstraint* follow;
  {
    Engine::ConstructionScope scope(engine);
    follow = holder->AddComponent<MultiParentConstraint>();
    follow->constrainedObject = hips->transform();
    follow->sources = {{source->transform(), 1}};
  }
  // The rest offset has to be known by the time this returns, because the source moves right
  // afterwards and the expected position is built from the old one.
  Activate(follow);
  source->transform()->SetPosition({1, 1.2f, 0.1f});
  source->transform()->SetRotation(Euler(0, 90, 0));
  engine.Frame(1.0 / 60);
  // The hips sat 0.2 below and 0.1 behind the source; turned with it, behind is now -x.
  ExpectNear(Pos(hips), {0.9f, 1.0f, 0.1f});
  EXPECT_NEAR(Quat::Angle(hips->transform()->rotation(), Euler(0, 90, 0)), 0, 0.01f);

  follow->SetWeight(0.5f);
  // Back to the rest pose first, since the blend starts from wherever the hips are. Half way from
  // (0, 1, 0) to the full result (0.9, 1, 0.1) is (0.45, 1, 0.05).
  hips->transform()->SetPosition({0, 1, 0});
  hips->transform()->SetRotation(kIdentity);
  engine.Frame(1.0 / 60);
  ExpectNear(Pos(hips), {0.45f, 1.0f, 0.05f});
}

TEST_F(RigTest, AConstraintWithoutItsBonesSaysWhichFieldIsMissing) {
  LogCapture errors;
  GameObject* holder = GameObject::Create("BrokenIK");
  holder->AddComponent<TwoBoneIKConstraint>();
  // Two frames but one expected message: the missing field is reported once, not again on each
  // frame.
  engine.Frame(1.0 / 60);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(errors.Count("TwoBoneIKConstraint on 'BrokenIK': field 'root': missing"), 1u);
}

}  // namespace
}  // namespace spokes
