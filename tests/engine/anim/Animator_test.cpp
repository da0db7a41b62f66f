// Clips, the animator's graph and the animation pass of the frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/LogCapture.h"
#include "engine/math/Euler.h"
#include "engine/math/Quat.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "tests/support/TempContent.h"

namespace spokes {
namespace {

// Builds a track whose tangents are all zero; a test that needs a slope sets it on the key
// afterwards.
ClipTrack Track(const std::string& bone, const std::string& property,
                const std::string& interpolation, std::vector<std::pair<float, Vector3>> keys) {
  ClipTrack t{bone, property, interpolation, {}};
  for (auto& [time, value] : keys) t.keys.push_back({time, value, {0, 0, 0}, {0, 0, 0}});
  return t;
}

TEST(AnimationClip, SamplesLinearSmoothAndTangentTracks) {
  Engine engine;
  engine.CreateScene("Clips");
  auto* clip = GameObject::Create("Wave")->AddComponent<AnimationClip>();
  clip->tracks = {Track("", "position", "linear", {{0, {0, 0, 0}}, {1, {2, 4, -2}}}),
                  Track("", "position", "smooth", {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {0, 0, 0}}}),
                  Track("", "position", "tangents", {{0, {0, 0, 0}}, {1, {1, 0, 0}}})};
  // With slope 3 at the first key and 0 at the second, the cubic at 0.1 gives 3 * 0.081 + 1 *
  // 0.028 = 0.271.
  clip->tracks[2].keys[0].outTangent = {3, 0, 0};
  struct Case {
    size_t track;
    float time;
    float x;
  } cases[] = {
      {0, 0.25f, 0.5f},  {0, -1, 0},        {0, 5, 2},  // linear, held before and after the keys
      {1, 1, 1},         {1, 0.5f, 0.625f},             // smooth passes its keys, eases between
      {2, 0.1f, 0.271f},                                // leaves the first key at slope 3
  };
  // For the smooth track at 0.5, the slope is 1 at the first key and 0 at the middle one, whose
  // neighbours are equal. That gives 0.5 + 0.125 * 1 = 0.625, where a straight line would give
  // 0.5.
  for (const Case& c : cases)
    EXPECT_NEAR(clip->Sample(c.track, c.time).x, c.x, 0.01f)
        << "track " << c.track << " at " << c.time;
  // The table looks at x alone; this checks that another component is interpolated too, 4 * 0.5 =
  // 2.
  EXPECT_FLOAT_EQ(clip->Sample(0, 0.5f).y, 2);
}

TEST(AnimationClip, LoopsWrapAndOneShotsHoldTheirLastPose) {
  AnimationClip clip;
  clip.length = 2;
  clip.loop = true;
  // Two whole lengths of 2 s are taken off 5, which leaves 1. Without looping, times are held to
  // the range 0 to 2.
  EXPECT_FLOAT_EQ(clip.LocalTime(5), 1);
  clip.loop = false;
  EXPECT_FLOAT_EQ(clip.LocalTime(5), 2);
  EXPECT_FLOAT_EQ(clip.LocalTime(-1), 0);
}

// A bone below a skeleton, two clips that turn it to 0 and 90 degrees about y, and a graph with a
// float, a bool and a trigger.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    engine.CreateScene("Anim");
    engine.AddSystem(std::make_unique<AnimationSystem>());
    GameObject* clips = GameObject::Create("Clips");
    // The clips and the graph only carry data, so their objects can stay inactive; the animator
    // reads them all the same.
    clips->SetActive(false);
    idle = Clip(clips, "Idle", 0, true);
    turn = Clip(clips, "Turn", 90, true);
    hop = Clip(clips, "Hop", 45, false);
    GameObject* graph = GameObject::Create("Graph");
    graph->SetActive(false);
    controller = graph->AddComponent<AnimatorController>();
    controller->parameters = {
        {"Speed", "float", 0, false}, {"Held", "bool", 0, false}, {"Jump", "trigger", 0, false}};
    controller->states = {{"Idle", idle, 1}, {"Turn", turn, 1}, {"Hop", hop, 1}};
    // A row holds the states it joins, the blend time, whether it waits for an exit time, that
    // time, and the conditions. Only Idle to Turn blends, over 0.5 s; the others switch within one
    // frame. Any lets Jump interrupt whatever state is playing, and Hop returns to Idle with no
    // condition once its clip has ended.
    controller->transitions = {
        {"Idle", "Turn", 0.5f, false, 1, {{"Speed", "greater", 1}}},
        {"Turn", "Idle", 0.0f, false, 1, {{"Speed", "less", 0.5f}, {"Held", "ifNot", 0}}},
        {"Any", "Hop", 0.0f, false, 1, {{"Jump", "if", 0}}},
        {"Hop", "Idle", 0.0f, true, 1, {}},
    };
    rider = GameObject::Create("Rider");
    bone = GameObject::Create("Bone");
    bone->transform()->SetParent(rider->transform(), false);
    bone->transform()->SetLocalPosition({0, 1, 0});
    // The scope holds back the new animator until a test calls Activate, so its controller is
    // assigned before it starts and a test can add to the rig first.
    Engine::ConstructionScope scope(engine);
    animator = rider->AddComponent<Animator>();
    animator->controller = controller;
  }
  // The single key at time 0 makes the pose the same at any clip time, so the yaw tells which
  // state is playing or how far a blend has come, and nothing else.
  AnimationClip* Clip(GameObject* under, const char* name, float yaw, bool loop) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(under->transform(), false);
    auto* clip = go->AddComponent<AnimationClip>();
    clip->length = 1;
    clip->loop = loop;
    clip->tracks = {Track("Bone", "rotation", "linear", {{0, {0, yaw, 0}}})};
    return clip;
  }
  // Reading the rotation also brings a pending pose up to date, so a test about pending poses must
  // not call this too early.
  float Yaw() const { return EulerAngles(bone->transform()->localRotation()).y; }
  // The step is fixed at 0.02 s, so 50 frames make one second and the frame counts in the tests
  // turn directly into times.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(0.02);
  }

  Engine engine;
  AnimationClip *idle, *turn, *hop;
  AnimatorController* controller;
  GameObject *rider, *bone;
  Animator* animator;
};

TEST_F(AnimatorTest, AFloatConditionBlendsIntoTheNextStateOverItsDuration) {
  engine.Activate(*rider);
  Frames(2);
  EXPECT_EQ(animator->currentClipName(), "Idle");
  EXPECT_NEAR(Yaw(), 0, 1e-3f);

  animator->SetFloat("Speed", 2);
  // 0.26 / 0.5 = 0.52 of the way, or 46.8 degrees. One frame is worth 3.6 degrees, so the
  // tolerance of 1 would catch a blend that starts a frame early or late.
  Frames(13);  // 0.26 s into a 0.5 s blend
  EXPECT_TRUE(animator->isInTransition());
  EXPECT_EQ(animator->currentClipName(), "Idle") << "the state being left is still the current one";
  EXPECT_EQ(animator->nextStateName(), "Turn");
  EXPECT_NEAR(Yaw(), 0.52f * 90, 1.0f);

  // Now 25 frames have passed since the parameter was set, which is the full 0.5 s.
  Frames(12);
  EXPECT_FALSE(animator->isInTransition());
  EXPECT_EQ(animator->currentClipName(), "Turn");
  EXPECT_NEAR(Yaw(), 90, 1e-2f);
}

TEST_F(AnimatorTest, EveryConditionOfATransitionMustHold) {
  engine.Activate(*rider);
  animator->SetFloat("Speed", 2);
  // 0.6 s, long enough for the 0.5 s blend into Turn to be over.
  Frames(30);
  ASSERT_EQ(animator->currentClipName(), "Turn");
  // Speed 0 meets the condition below 0.5, but Held breaks the other one, so the state must stay.
  // Clearing Held is then enough for the switch in the very next frame.
  animator->SetBool("Held", true);
  animator->SetFloat("Speed", 0);
  Frames(3);
  EXPECT_EQ(animator->currentClipName(), "Turn") << "held";
  animator->SetBool("Held", false);
  Frames(1);
  EXPECT_EQ(animator->currentClipName(), "Idle");
}

TEST_F(AnimatorTest, ATriggerFiresOneTransitionAndAnExitTimeWaitsForTheClipToEnd) {
  engine.Activate(*rider);
  animator->SetTrigger("Jump");
  Frames(1);
  EXPECT_EQ(animator->currentClipName(), "Hop");
  // A trigger left set would fire the transition from Any again and keep restarting Hop.
  EXPECT_FALSE(animator->GetBool("Jump")) << "the transition used the trigger up";
  Frames(45);
  EXPECT_EQ(animator->currentClipName(), "Hop") << "0.92 s into a 1 s clip";
  // 56 frames make 1.12 s, past the end of the clip, where the exit time lets the animator go back
  // to Idle.
  Frames(10);
  EXPECT_EQ(animator->currentClipName(), "Idle");
}

TEST_F(AnimatorTest, BonesGetTheirPoseBackEveryFrameSoConstraintsNeverAccumulate) {
  engine.Activate(*rider);
  Frames(1);
  // Something (a constraint) bends the bone after the animator; next frame the clip's pose is back.
  bone->transform()->SetLocalEulerAngles({0, 40, 0});
  // No clip has a position track, so the bone gets back to (0, 1, 0) only if the animator restores
  // the rest pose it took when it was bound. Otherwise an offset added by a constraint would grow
  // with each frame.
  bone->transform()->SetLocalPosition({5, 5, 5});
  Frames(1);
  EXPECT_NEAR(Yaw(), 0, 1e-3f);
  EXPECT_EQ(bone->transform()->localPosition(), Vector3(0, 1, 0))
      << "rest position, no track moves it";
}

TEST_F(AnimatorTest, TimeStandsStillWhilePausedAndRepeatsExactlyAtAFixedFrameTime) {
  engine.Activate(*rider);
  animator->SetFloat("Speed", 2);
  // 0.1 s into the 0.5 s blend, so the pause has both a state time and an unfinished transition to
  // hold still.
  Frames(5);
  const float before = animator->currentStateTime();
  engine.time().timeScale = 0;
  Frames(10);
  // Exact equality is right here, because a time scale of 0 adds nothing at all to the state's
  // time.
  EXPECT_EQ(animator->currentStateTime(), before);
  EXPECT_TRUE(animator->isInTransition());
}

TEST_F(AnimatorTest, UnknownParametersAreReportedOnceAndIgnored) {
  engine.Activate(*rider);
  LogCapture errors;
  animator->SetFloat("Sped", 3);
  // The same wrong name again, with another value: the message must not be repeated for code that
  // sets a parameter every frame.
  animator->SetFloat("Sped", 4);
  animator->SetBool("Speed", true);
  EXPECT_EQ(errors.Count("Animator on 'Rider': SetFloat: no parameter 'Sped'"), 1u);
  EXPECT_EQ(errors.Count("SetBool: parameter 'Speed' is of another type"), 1u);
  // The call with the wrong type must leave the float as it was, not turn true into 1.
  EXPECT_EQ(animator->GetFloat("Speed"), 0);
}

TEST_F(AnimatorTest, AnimationRunsAfterUpdateAndConstraintsBeforeEveryLateUpdate) {
  // The frame order: animation, then constraints, then the camera (any LateUpdate).
  GameObject* target = GameObject::Create("Target");
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  b->transform()->SetParent(a->transform(), false);
  GameObject* c = GameObject::Create("C");
  c->transform()->SetParent(b->transform(), false);
  a->transform()->SetParent(bone->transform(), false);
  // Two bones of about 0.5 hang from the turning bone. The 0.01 in z keeps the three joints off a
  // straight line, which would define no plane to bend in. The target is about 0.77 from the root,
  // within the reach of 1, and stays so because the bone turns about its own origin.
  b->transform()->SetLocalPosition({0, -0.5f, 0.01f});
  c->transform()->SetLocalPosition({0, -0.5f, 0});
  target->transform()->SetPosition({0.3f, 0.5f, 0.5f});
  TwoBoneIKConstraint* ik;
  {
    Engine::ConstructionScope scope(engine);
    ik = GameObject::Create("IK")->AddComponent<TwoBoneIKConstraint>();
    ik->root = a->transform();
    ik->mid = b->transform();
    ik->tip = c->transform();
    ik->target = target->transform();
  }
  // The constraint is activated after its four transforms are set, as it was built inside a
  // construction scope.
  engine.Activate(*ik->gameObject());
  engine.Activate(*rider);
  // Samples the pose at two points of the same frame by passing Update and LateUpdate on to the
  // test. Both functions must be set before the first frame, since calling an empty std::function
  // throws.
  struct Probe : Behaviour {
    std::function<void()> update, late;
    void Update() override { update(); }
    void LateUpdate() override { late(); }
  };
  auto* probe = GameObject::Create("Camera")->AddComponent<Probe>();
  std::vector<float> yawInUpdate, yawInLateUpdate;
  std::vector<float> missInLateUpdate;
  probe->update = [&] { yawInUpdate.push_back(Yaw()); };
  probe->late = [&] {
    yawInLateUpdate.push_back(Yaw());
    // The distance from the tip to the target is near zero only if the constraint was solved after
    // the animation had turned the bone in this frame.
    missInLateUpdate.push_back(
        glm::distance(c->transform()->position(), target->transform()->position()));
  };
  Frames(1);
  animator->SetFloat("Speed", 2);
  // 0.4 s of a 0.5 s blend, so the yaw is still growing by 3.6 degrees a frame and the two samples
  // of a frame are easy to tell apart.
  Frames(20);
  for (size_t i = 2; i < yawInUpdate.size(); ++i) {
    EXPECT_LT(yawInUpdate[i], yawInLateUpdate[i] - 1)
        << "frame " << i << ": the blend advanced after Update";
    // Update sees what the last LateUpdate saw: nothing moves the bone between the two frames.
    EXPECT_NEAR(yawInUpdate[i], yawInLateUpdate[i - 1], 1e-3f);
    EXPECT_LT(missInLateUpdate[i], 1e-3f)
        << "frame " << i << ": LateUpdate sees the constrained pose";
  }
}

TEST_F(AnimatorTest, APoseNobodyReadsIsWrittenWhenAnythingBelowTheSkeletonIsRead) {
  engine.Activate(*rider);
  Frames(1);
  // A prop hung on the bone after the rig was bound, its world position read (and memoised)
  // while the bone faces forward.
  GameObject* prop = GameObject::Create("Prop");
  prop->transform()->SetParent(bone->transform(), false);
  prop->transform()->SetLocalPosition({0, 0, 1});
  EXPECT_NEAR(glm::distance(prop->transform()->position(), Vector3(0, 1, 1)), 0, 1e-4f);
  animator->SetFloat("Speed", 2);
  Frames(30);
  // Asked before any transform is read, as the read below is what writes the pose. A position
  // still memoised from before the turn would be (0, 1, 1).
  EXPECT_TRUE(animator->posePending()) << "nothing has looked at the rider since";
  // Turned 90 degrees about y by now: the prop swings round to the bone's right.
  EXPECT_NEAR(glm::distance(prop->transform()->position(), Vector3(1, 1, 0)), 0, 1e-3f);
  EXPECT_FALSE(animator->posePending());
}

TEST_F(AnimatorTest, AWriteToABoneAfterTheAnimationPassHoldsUntilTheNextPass) {
  engine.Activate(*rider);
  animator->SetFloat("Speed", 2);
  Frames(30);
  // The pose of this pass is still pending here. It must be written before the new angle is
  // stored, or the next read would put 90 over the 10.
  bone->transform()->SetLocalEulerAngles({0, 10, 0});  // lands on the pose of this frame
  EXPECT_NEAR(Yaw(), 10, 1e-3f);
  Frames(1);
  EXPECT_NEAR(Yaw(), 90, 1e-2f);
}

TEST_F(AnimatorTest, TheBonesKeepTheLastPassPoseWhenTheAnimatorIsDisabledOrDestroyed) {
  engine.Activate(*rider);
  animator->SetFloat("Speed", 2);
  Frames(30);
  // Nothing has read the bone since the blend, so its last pose is still pending. Disabling the
  // animator must not lose it, although no later pass will work it out again.
  animator->SetEnabled(false);
  Frames(2);
  EXPECT_NEAR(Yaw(), 90, 1e-2f) << "the pose worked out while it was enabled";
  animator->SetEnabled(true);
  animator->SetFloat("Speed", 0);
  Frames(1);  // back to Idle at once: facing forward again, not yet read
  // The pending pose faces forward, while the bone was last read at 90 degrees, so a yaw of 0
  // shows that destruction wrote the pose out. The animator pointer must not be used after this.
  Destroy(animator);
  engine.Frame(0.02);
  EXPECT_NEAR(Yaw(), 0, 1e-2f);
}

TEST(AnimatorFiles, ABadGraphOrClipIsReportedNamingTheObjectAndField) {
  Engine engine;
  engine.CreateScene("Files");
  test::TempContent content;
  // Each track has one mistake: the first names a bone that exists but an unknown property, the
  // second a valid property on a bone that the rider lacks.
  content.Template("Clips/Lean",
                   R"({"objects": [{"name": "Lean", "components": [{"type": "AnimationClip",
      "fields": {"length": 1, "tracks": [{"bone": "Hips", "property": "rotaton", "keys": [{"time": 0, "value": [1, 2, 3]}]},
                                         {"bone": "Hipz", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]}]}}]}]})");
  // Three more mistakes: a target state that does not exist, an unknown parameter, and the mode
  // 'if' on a float. Together with the clip's two they must all be reported in one pass, not just
  // the first one met.
  content.Template("Graph",
                   R"({"objects": [{"name": "Graph", "components": [{"type": "AnimatorController",
      "fields": {"parameters": [{"name": "Speed", "type": "float"}],
                 "states": [{"name": "Lean", "clip": {"template": "Clips/Lean"}}],
                 "transitions": [{"from": "Lean", "to": "Ride", "conditions": [{"parameter": "Sped", "mode": "greater"}]},
                                 {"from": "Any", "to": "Lean", "conditions": [{"parameter": "Speed", "mode": "if"}]}]}}]}]})");
  content.Template("Rider", R"({"objects": [{"name": "Rider", "components": [{"type": "Animator",
      "fields": {"controller": {"template": "Graph"}}}], "children": [{"name": "Hips"}]}]})");
  // Starts before the templates are loaded, so that messages from loading, binding and the first
  // frame are all caught.
  LogCapture errors;
  GameObject* rider = Instantiate(Resources::Load("Rider"));
  ASSERT_NE(rider, nullptr);
  auto* animator = rider->GetComponent<Animator>();
  engine.AddSystem(std::make_unique<AnimationSystem>());
  engine.Frame(0.02);
  // A graph with mistakes leaves the animator not ready; it is not played in part.
  EXPECT_FALSE(animator->ready());
  const std::string where = "Animator on 'Rider(Clone)', controller 'Graph': ";
  EXPECT_TRUE(errors.Contains(
      where + "field 'states[0].clip': clip 'Lean', field 'tracks[0].property': 'rotaton'"));
  EXPECT_TRUE(errors.Contains(where + "field 'transitions[0].to': no state 'Ride'"));
  EXPECT_TRUE(errors.Contains(where + "field 'transitions[0].conditions[0]': no parameter 'Sped'"));
  EXPECT_TRUE(errors.Contains(
      where + "field 'transitions[1].conditions[0]': mode 'if' does not fit parameter 'Speed'"));
  EXPECT_TRUE(errors.Contains(
      where + "clip 'Lean', field 'tracks[1].bone': no bone 'Hipz' below 'Rider(Clone)'"));
  // A second frame must add no message, or a broken graph would fill the log at the frame rate.
  const size_t reported = errors.entries().size();
  engine.Frame(0.02);
  EXPECT_EQ(errors.entries().size(), reported) << "reported once";
}

// Counts the calls it gets from a clip event, which names its operation by the text Step.
struct EventCounter : Behaviour {
  SPOKES_COMPONENT(EventCounter)
 public:
  int steps = 0;
  void Step() { ++steps; }
};

TEST_F(AnimatorTest, ClipEventsCallTheirOperationOncePerPassOfTheirTime) {
  // The counter sits on the animator's own object, which is where the event finds its operation.
  auto* counter = rider->AddComponent<EventCounter>();
  // Half way through the clip, well clear of the wrap at 1 s. In 3 s the time is passed at 0.5,
  // 1.5 and 2.5, hence three calls.
  idle->events = {{0.5f, "Step"}};
  engine.Activate(*rider);
  Frames(150);  // 3 s of a 1 s looping clip
  EXPECT_EQ(counter->steps, 3);
}

}  // namespace
}  // namespace spokes

// The registration stands at global scope, so the type needs its qualified name. The unnamed
// namespace around it does not get in the way, as its members can be named through spokes.
SPOKES_REGISTER_COMPONENT(spokes::EventCounter,
                          [](auto& b) { b.Method("Step", &spokes::EventCounter::Step); });
