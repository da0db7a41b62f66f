// The frame loop calls only the per-frame hooks a component's class has; a class the loop cannot
// see into must still get every hook it overrides.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace spokes;
using ::testing::ElementsAre;

namespace {

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

class Silent : public Component {
  SPOKES_COMPONENT(Silent)
};

class Ticking : public Component {
  SPOKES_COMPONENT(Ticking)
 public:
  void Update() override { Calls().push_back("Ticking.Update"); }
};

class Stepping : public Behaviour {
  SPOKES_COMPONENT(Stepping)
 public:
  void FixedUpdate() override { Calls().push_back("Stepping.FixedUpdate"); }
  void LateUpdate() override { Calls().push_back("Stepping.LateUpdate"); }
};

// Declared with the macro: it inherits Ticking's Update.
class TickingChild : public Ticking {
  SPOKES_COMPONENT(TickingChild)
};

// No macro of its own: the class above it would not know about this Update.
class LateTicker : public Silent {
 public:
  void Update() override { Calls().push_back("LateTicker.Update"); }
};

// Without the macro at all.
class Plain : public Component {
 public:
  void FixedUpdate() override { Calls().push_back("Plain.FixedUpdate"); }
};

TEST(FrameHooks, EachClassNamesTheHooksItHas) {
  struct Case {
    const char* what;
    std::unique_ptr<Component> component;
    uint8_t hooks;
  };
  Case cases[] = {
      {"none", std::make_unique<Silent>(), 0},
      {"Update only", std::make_unique<Ticking>(), kUpdateHook},
      {"fixed and late", std::make_unique<Stepping>(), kFixedUpdateHook | kLateUpdateHook},
      {"inherited", std::make_unique<TickingChild>(), kUpdateHook},
      {"derived without the macro", std::make_unique<LateTicker>(), kEveryFrameHook},
      {"no macro", std::make_unique<Plain>(), kEveryFrameHook},
  };
  for (const Case& c : cases) EXPECT_EQ(c.component->FrameHooks(), c.hooks) << c.what;
}

TEST(FrameHooks, EveryOverriddenHookRunsInHierarchyOrder) {
  Engine engine;
  engine.CreateScene("Main");
  Calls().clear();
  GameObject* a = GameObject::Create("A");
  a->AddComponent<Silent>();
  a->AddComponent<Stepping>();
  GameObject* b = GameObject::Create("B");
  b->transform()->SetParent(a->transform());
  b->AddComponent<LateTicker>();
  b->AddComponent<Plain>();
  b->AddComponent<TickingChild>();
  engine.Frame(0.02);  // one fixed step
  EXPECT_THAT(Calls(), ElementsAre("Stepping.FixedUpdate", "Plain.FixedUpdate", "LateTicker.Update",
                                   "Ticking.Update", "Stepping.LateUpdate"));
}

}  // namespace

namespace {

class RenderOnly : public EngineSystem {
 public:
  void OnRender() override { Calls().push_back("RenderOnly.OnRender"); }
};

// Passed to the engine as the class above: the engine cannot see this override.
class RenderAndPoll : public RenderOnly {
 public:
  void OnInputPoll() override { Calls().push_back("RenderAndPoll.OnInputPoll"); }
};

TEST(FrameHooks, SystemsGetTheHooksTheirClassOverridesAndADerivedClassGetsEveryOne) {
  Engine engine;
  engine.CreateScene("Main");
  EXPECT_EQ(SystemHooksOf<RenderOnly>(RenderOnly{}), kRenderHook);
  engine.AddSystem(std::make_unique<RenderOnly>());
  engine.AddSystem<RenderOnly>(std::make_unique<RenderAndPoll>());
  Calls().clear();
  engine.Frame(0.02);
  EXPECT_THAT(Calls(), ElementsAre("RenderAndPoll.OnInputPoll", "RenderOnly.OnRender",
                                   "RenderOnly.OnRender"));
}

}  // namespace
