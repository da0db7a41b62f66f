// The rider's animator feed and the left foot's blends between pedal and ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/math/Euler.h"
#include "engine/math/Mathf.h"
#include "tests/riding/rider/RiderRig.h"

namespace spokes {
namespace {

// The real rider with a graph of its own: Idle, IdleToStart and Reverse switch at once on
// "Speed", whatever "isAirborne" says, so each clip change lands on a known frame.
class FootBlends : public test::RiderRig {
 protected:
  FootBlends() {
    GameObject* holder = GameObject::Create("Graph");
    holder->SetActive(false);
    graph = holder->AddComponent<AnimatorController>();
    const Ref<AnimationClip> idle = Clip("Idle"), start = Clip("IdleToStart"),
                             reverse = Clip("Reverse");
    graph->parameters = {{"Speed", "float", 0, false}, {"isAirborne", "bool", 0, false}};
    graph->states = {{"Idle", idle, 1}, {"IdleToStart", start, 1}, {"Reverse", reverse, 1}};
    graph->transitions = {{"Idle", "IdleToStart", 0, false, 1, {{"Speed", "greater", 0.5f}}},
                          {"IdleToStart", "Idle", 0, false, 1, {{"Speed", "less", 0.5f}}},
                          {"Idle", "Reverse", 0, false, 1, {{"Speed", "less", -0.5f}}},
                          {"Reverse", "Idle", 0, false, 1, {{"Speed", "greater", -0.5f}}}};
    rider->GetComponent<Animator>()->controller = graph;
    Frames(2);  // Start, then the first grounded frame remembers "Idle"
  }
  AnimationClip* Clip(const char* name) {
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);
    return go->AddComponent<AnimationClip>();
  }
  float pedal() const { return anim->leftFootIK->weight(); }
  float ground() const { return anim->leftFootIdleIK->weight(); }

  AnimatorController* graph = nullptr;
};

TEST_F(FootBlends, AtStartTheFootIsOnTheGroundAndOffThePedal) {
  EXPECT_EQ(pedal(), 0);
  EXPECT_EQ(ground(), 1) << "the template's weight";
  EXPECT_EQ(anim->clipInfoLast, "Idle");
}

TEST_F(FootBlends, EachOfTheFourClipChangesStartsItsBlend) {
  struct Step {
    float speed;
    const char* clip;
    float pedal, ground;  // weights once the blend has run
  } steps[] = {
      {1, "IdleToStart", 1, 0},  // foot from ground to pedal
      {0, "Idle", 0, 1},         // and back
      {-1, "Reverse", 0, 0},     // the ground placement fades out
      {0, "Idle", 0, 1},         // and in again
  };
  for (const Step& s : steps) {
    Roll(s.speed);
    Frames(2);
    ASSERT_EQ(anim->clipInfoCurrent, s.clip);
    Frames(60);
    EXPECT_FLOAT_EQ(pedal(), s.pedal) << "after changing to " << s.clip;
    EXPECT_FLOAT_EQ(ground(), s.ground) << "after changing to " << s.clip;
  }
}

TEST_F(FootBlends, AFootBlendLastsFiftyOneFramesWhateverTheFrameRate) {
  for (double frameTime : {1.0 / 30, 1.0 / 60, 1.0 / 144}) {
    Roll(0);
    Frames(80, frameTime);
    ASSERT_EQ(ground(), 1);
    Roll(1);
    // A sentinel in the ground weight shows each frame in which the blend wrote it.
    int passes = 0;
    std::vector<float> rising;
    for (int i = 0; i < 120; ++i) {
      anim->leftFootIdleIK->SetWeight(0.123f);
      Frames(1, frameTime);
      if (ground() != 0.123f) ++passes;
      rising.push_back(pedal());
    }
    EXPECT_EQ(passes, 51) << "frame time " << frameTime;
    EXPECT_TRUE(std::is_sorted(rising.begin(), rising.end()));
    EXPECT_EQ(rising.back(), 1);
  }
}

TEST_F(FootBlends, OfTwoOverlappingBlendsTheLaterStartedOneDecides) {
  Roll(1);
  Frames(20);  // ground to pedal, 0.36 s in
  ASSERT_GT(pedal(), 0.2f);
  ASSERT_LT(pedal(), 0.6f);
  Roll(0);
  Frames(2);  // the stop starts pedal to ground while the first blend still runs
  // From the next frame on both resume after the updates, in the order they were started, so
  // the later one writes last: |1 - t| with its own t, 0.02 per pass.
  Frames(10);
  const float later = Mathf::Lerp(-0.05f, 1.05f, 1 - 11 * 0.02f);
  const float earlier = Mathf::Lerp(-0.05f, 1.05f, 31 * 0.02f);
  ASSERT_GT(std::abs(later - earlier), 0.05f);
  EXPECT_NEAR(pedal(), later, 1e-4f);
  EXPECT_NEAR(ground(), 1 - later, 1e-4f);
  Frames(60);
  EXPECT_EQ(pedal(), 0);
  EXPECT_EQ(ground(), 1);
}

TEST_F(FootBlends, ClipChangesInTheAirAreComparedOnlyOnTheFirstGroundedFrame) {
  bike->isAirborne = true;
  Roll(1);
  Frames(30);
  EXPECT_EQ(rider->GetComponent<Animator>()->currentClipName(), "IdleToStart")
      << "the graph moved on";
  EXPECT_EQ(anim->clipInfoLast, "Idle") << "the name from the last grounded frame";
  EXPECT_EQ(pedal(), 0) << "no blend starts in the air";
  bike->isAirborne = false;
  Frames(3);
  EXPECT_GT(pedal(), 0) << "landing compares Idle with IdleToStart";
  EXPECT_EQ(anim->clipInfoLast, "IdleToStart");
}

TEST_F(FootBlends, SpeedIsAlongTheBicyclesOwnForwardAxisAndNegativeRollingBackward) {
  bike->transform()->SetRotation(Euler(0, 70, 0));
  struct Case {
    float forward;
  } cases[] = {{3}, {-2}, {0}};
  for (const Case& c : cases) {
    Roll(c.forward);
    Frames(1);
    EXPECT_NEAR(anim->speed, c.forward, 1e-3f);
    EXPECT_NEAR(rider->GetComponent<Animator>()->GetFloat("Speed"), c.forward, 1e-3f);
  }
  body->SetVelocity(bike->transform()->right() * 5.0f);
  Frames(1);
  EXPECT_NEAR(anim->speed, 0, 1e-3f) << "sideways motion is not forward speed";
  bike->isAirborne = true;
  Frames(1);
  EXPECT_TRUE(rider->GetComponent<Animator>()->GetBool("isAirborne"));
}

}  // namespace
}  // namespace spokes
