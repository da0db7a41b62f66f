/*
 * Steps an engine frame by frame and compares the hooks that ran with an exact expected order.
 * HookLogger components write their label and hook name into one shared list, which TakeLog
 * empties so that the next check starts afresh. Frame lengths are chosen against the 0.02 s fixed
 * step, because time left over from earlier frames decides whether a frame contains a FixedUpdate.
 * Destruction is immediate outside a frame and waits for the frame's end inside one. The final
 * test grows the list of systems while the engine is going through it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/log/LogCapture.h"
#include "tests/support/HookLog.h"

using namespace spokes;
using spokes::test::HookLogEntries;
using spokes::test::HookLogger;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class LifecycleTest : public ::testing::Test {
 protected:
  // The list is shared by the whole test program, so entries from an earlier test have to go
  // first.
  void SetUp() override { HookLogEntries().clear(); }
  // On an active object Awake and OnEnable run inside AddComponent, before the label is set. Tests
  // using it that way call TakeLog before their first check; on an inactive object the label is in
  // place before Awake.
  HookLogger* AddLogger(GameObject* go, const std::string& label) {
    auto* l = go->AddComponent<HookLogger>();
    l->label = label;
    return l;
  }
  // Hands over the entries and leaves an empty list behind in one step.
  std::vector<std::string> TakeLog() { return std::exchange(HookLogEntries(), {}); }
  Engine engine;
};

TEST_F(LifecycleTest, HooksRunInFrameOrderOverSeveralFrames) {
  engine.CreateScene("Main");
  GameObject* a = GameObject::Create("A");
  // AddComponent on a live object wakes it at once; the label is set after Awake, so use a
  // constructing scope to label first, as a scene file would.
  HookLogger* la;
  HookLogger* lb;
  {
    Engine::ConstructionScope scope(engine);
    la = a->AddComponent<HookLogger>();
    la->label = "a";
    lb = a->AddComponent<HookLogger>();
    lb->label = "b";
  }
  // Waking goes component by component: a gets both Awake and OnEnable before b gets its Awake.
  // Start is held back until the next frame.
  engine.Activate(*a);
  EXPECT_THAT(TakeLog(), ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"));

  engine.Frame(0.02);  // exactly one fixed step
  EXPECT_THAT(TakeLog(), ElementsAre("a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate",
                                     "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
  engine.Frame(0.01);  // no fixed step this frame
  EXPECT_THAT(TakeLog(), ElementsAre("a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
  engine.Frame(0.03);  // 0.04 accumulated: two fixed steps
  EXPECT_THAT(TakeLog(),
              ElementsAre("a.FixedUpdate", "b.FixedUpdate", "a.FixedUpdate", "b.FixedUpdate",
                          "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveWakesOnFirstActivationOnly) {
  engine.CreateScene("Main");
  GameObject* go = GameObject::Create("A");
  go->SetActive(false);
  AddLogger(go, "a");
  // These frames call no hooks but still advance the fixed clock: 0.033 s uses up one step of 0.02
  // s and leaves 0.013 s for the frame at the end of the test.
  engine.RunFrames(2);
  EXPECT_THAT(TakeLog(), IsEmpty());
  go->SetActive(true);
  EXPECT_THAT(TakeLog(), ElementsAre("a.Awake", "a.OnEnable"));
  // Start is still pending here, since no frame has run while the object was active. Toggling
  // neither triggers it nor repeats Awake.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_THAT(TakeLog(), ElementsAre("a.OnDisable", "a.OnEnable"));
  engine.Frame(1.0 / 60);  // the third frame of 1/60 s completes the second fixed step
  EXPECT_THAT(TakeLog(), ElementsAre("a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, StartWaitsUntilTheComponentIsEnabled) {
  engine.CreateScene("Main");
  GameObject* go = GameObject::Create("A");
  HookLogger* l;
  {
    Engine::ConstructionScope scope(engine);
    l = go->AddComponent<HookLogger>();
    l->label = "a";
    l->SetEnabled(false);
  }
  engine.Activate(*go);
  // Three frames of 0.005 s add up to 0.015 s, less than one fixed step, so no FixedUpdate appears
  // in the lists below.
  engine.RunFrames(2, 0.005);
  EXPECT_THAT(TakeLog(), ElementsAre("a.Awake"));  // Awake runs even when disabled
  l->SetEnabled(true);
  engine.Frame(0.005);
  EXPECT_THAT(TakeLog(), ElementsAre("a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenParentsFirst) {
  engine.CreateScene("Main");
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C");
  child->transform()->SetParent(parent->transform());
  AddLogger(parent, "p");
  AddLogger(child, "c");
  TakeLog();
  parent->SetActive(false);
  EXPECT_THAT(TakeLog(), ElementsAre("p.OnDisable", "c.OnDisable"));
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag is untouched by the parent's, which is why it comes back by itself when
  // the parent is switched on.
  EXPECT_TRUE(child->activeSelf());
  parent->SetActive(true);
  EXPECT_THAT(TakeLog(), ElementsAre("p.OnEnable", "c.OnEnable"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsReadNone) {
  engine.CreateScene("Main");
  GameObject* go = GameObject::Create("A");
  HookLogger* l = AddLogger(go, "a");
  Ref<HookLogger> ref = l;
  Ref<GameObject> goRef = go;
  // Gets Start out of the way and leaves 0.0167 s on the fixed clock. The next frame brings it to
  // 0.033 s, which is why a FixedUpdate is expected there.
  engine.Frame(1.0 / 60);
  TakeLog();

  struct Destroyer : Behaviour {
    Ref<GameObject> victim;
    bool sawAliveAfterDestroy = false;
    void Update() override {
      // Once the object is gone the Ref reads as none, so later frames would do nothing here.
      if (!victim) return;
      Destroy(victim.get());
      sawAliveAfterDestroy = victim.get() != nullptr;  // still there until the frame ends
    }
  };
  GameObject* d = GameObject::Create("D");
  auto* destroyer = d->AddComponent<Destroyer>();
  destroyer->victim = go;
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(destroyer->sawAliveAfterDestroy);
  // The destroyed object's Update already ran before the destroyer's (hierarchy order); its
  // LateUpdate did not, and OnDisable/OnDestroy come at the end of the frame.
  EXPECT_THAT(TakeLog(), ElementsAre("a.FixedUpdate", "a.Update", "a.OnDisable", "a.OnDestroy"));
  EXPECT_TRUE(ref == nullptr);
  EXPECT_FALSE(goRef);
  EXPECT_EQ(GameObject::Find("A"), nullptr);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
  engine.CreateScene("Main");
  GameObject* go = GameObject::Create("A");
  HookLogger* a = AddLogger(go, "a");
  AddLogger(go, "b");
  TakeLog();
  Ref<HookLogger> ra = a;
  engine.Frame(1.0 / 60);
  TakeLog();
  Destroy(a);  // outside a frame: immediate
  EXPECT_THAT(TakeLog(), ElementsAre("a.OnDisable", "a.OnDestroy"));
  EXPECT_FALSE(ra);
  ASSERT_NE(go->GetComponent<HookLogger>(), nullptr);
  EXPECT_EQ(go->GetComponent<HookLogger>()->label, "b");
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  engine.CreateScene("Main");
  Ref<GameObject> go = GameObject::Create("A");
  // The two runs end at 0.4 s and 0.6 s, on either side of the delay, so the exact frame of the
  // destruction does not matter.
  Destroy(go.get(), 0.5f);
  engine.RunSeconds(0.4);
  EXPECT_TRUE(go);
  engine.RunSeconds(0.2);
  EXPECT_FALSE(go);
}

TEST_F(LifecycleTest, DontDestroyOnLoadSurvivesUnloadingItsScene) {
  Scene& s = engine.CreateScene("Main");
  Ref<GameObject> keep = GameObject::Create("Keep");
  Ref<GameObject> lose = GameObject::Create("Lose");
  // The object moves to the engine's persistent scene, so unloading its former scene no longer
  // reaches it.
  DontDestroyOnLoad(keep.get());
  engine.UnloadScene(s);
  EXPECT_TRUE(keep);
  EXPECT_FALSE(lose);
  EXPECT_EQ(keep->scene(), &engine.persistentScene());
  EXPECT_EQ(GameObject::Find("Keep"), keep.get());
}

TEST_F(LifecycleTest, FindLooksAtActiveObjectsInHierarchyOrder) {
  engine.CreateScene("First");
  GameObject* inactive = GameObject::Create("X");
  AddLogger(inactive, "inactive");
  inactive->SetActive(false);
  GameObject* p = GameObject::Create("P");
  GameObject* c = GameObject::Create("X");
  c->transform()->SetParent(p->transform());
  AddLogger(c, "child");
  Scene& second = engine.CreateScene("Second");
  GameObject* later = GameObject::Create("X", &second);
  AddLogger(later, "later");
  later->tag = "Player";
  // Three objects share the name X. The first is inactive and the third sits in a later scene, so
  // the child of P is found, although it is not a root object.
  EXPECT_EQ(GameObject::Find("X"), c);
  EXPECT_EQ(FindObjectOfType<HookLogger>()->label, "child");
  // Passing true includes inactive objects, and the inactive X comes first in the hierarchy.
  EXPECT_EQ(FindObjectOfType<HookLogger>(true)->label, "inactive");
  EXPECT_EQ(FindObjectsOfType<HookLogger>().size(), 2u);
  EXPECT_EQ(GameObject::FindWithTag("Player"), later);
}

TEST_F(LifecycleTest, HookExceptionsAreLoggedAndTheFrameGoesOn) {
  engine.CreateScene("Main");
  // Thrower has no SPOKES_COMPONENT line, and the message expected below calls it Behaviour.
  struct Thrower : Behaviour {
    void Update() override { throw std::runtime_error("boom"); }
  };
  GameObject::Create("T")->AddComponent<Thrower>();
  // Created after T, so its Update comes after the one that throws and shows that the pass went
  // on.
  HookLogger* after = AddLogger(GameObject::Create("After"), "after");
  (void)after;
  // Has to exist before the frame runs in order to catch the message.
  LogCapture errors;
  engine.Frame(1.0 / 60);
  EXPECT_THAT(TakeLog(), ::testing::Contains("after.Update"));
  EXPECT_TRUE(errors.Contains("Update of Behaviour on 'T' failed: boom"));
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPoseUnlessAskedNotTo) {
  engine.CreateScene("Main");
  GameObject* p = GameObject::Create("P");
  p->transform()->SetPosition({10, 0, 0});
  p->transform()->SetLocalScale({2, 2, 2});
  GameObject* c = GameObject::Create("C");
  c->transform()->SetPosition({11, 1, 0});
  c->transform()->SetParent(p->transform());
  EXPECT_NEAR(c->transform()->position().x, 11, 1e-5);
  // The world position stays at 11, so the local one becomes (11 - 10) / 2 = 0.5 under a parent at
  // 10 with scale 2.
  EXPECT_NEAR(c->transform()->localPosition().x, 0.5, 1e-5);
  GameObject* d = GameObject::Create("D");
  d->transform()->SetPosition({1, 0, 0});
  // With false the local position stays at 1 instead, and the object moves to 10 + 2 * 1 = 12.
  d->transform()->SetParent(p->transform(), false);
  EXPECT_NEAR(d->transform()->position().x, 12, 1e-5);
}

}  // namespace

namespace {

// Adds a system of its own kind from its frame-end hook, a few times over.
struct SpawningSystem : spokes::EngineSystem {
  explicit SpawningSystem(spokes::Engine& e, int* ends) : engine(e), frameEnds(ends) {}
  void OnFrameEnd() override {
    ++*frameEnds;
    // Without this flag each frame would add eight more systems.
    if (!spawned) {
      spawned = true;
      // Several additions in one call make it likely that the list has to move its storage while
      // the pass is under way.
      for (int i = 0; i < 8; ++i) engine.AddSystem(std::make_unique<spokes::EngineSystem>());
    }
  }
  spokes::Engine& engine;
  int* frameEnds;
  bool spawned = false;
};

}  // namespace

TEST(EngineSystems, ASystemAddedDuringAPassJoinsItSafely) {
  spokes::Engine engine;
  int frameEnds = 0;
  engine.AddSystem(std::make_unique<SpawningSystem>(engine, &frameEnds));
  engine.Frame(1.0 / 60);  // the list grows under the pass; reading freed entries would crash
  engine.Frame(1.0 / 60);
  // One call per frame: growing the list neither skips the spawning system nor calls it twice.
  EXPECT_EQ(frameEnds, 2);
}
