// Look-ups of components and systems by class answer from kept tables: they must answer exactly
// what dynamic_cast would, for classes deriving from others, for interfaces that sit anywhere in
// an object (also before its Component part) and for an interface reached twice (no answer).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace spokes;
using ::testing::ElementsAre;

namespace {

struct IHandler {
  virtual ~IHandler() = default;
  virtual int Handle() const = 0;
};
struct ILeft : IHandler {
  int Handle() const override { return 1; }
};
struct IRight : IHandler {
  int Handle() const override { return 2; }
};

class Base : public Component {
  SPOKES_COMPONENT(Base)
};
class Derived : public Base {
  SPOKES_COMPONENT(Derived)
};
// The interface after the component part and some data: it sits at an offset.
class WithHandler : public Component, public IHandler {
  SPOKES_COMPONENT(WithHandler)
 public:
  int Handle() const override { return 3; }
  double padding[3] = {};
};
// The interface first: the component part is the one at an offset.
class HandlerFirst : public IHandler, public Component {
  SPOKES_COMPONENT(HandlerFirst)
 public:
  int Handle() const override { return 4; }
};
// IHandler twice over: asking for it is ambiguous, and dynamic_cast answers none.
class Twice : public Component, public ILeft, public IRight {
  SPOKES_COMPONENT(Twice)
};
// Derived from a class with the macro, without its own.
class Unnamed : public Derived {};

template <class Wanted>
void ExpectSameAsDynamicCast(Component* c, const char* wanted) {
  for (int ask = 0; ask < 2; ++ask)  // worked out, then read back from the table
    EXPECT_EQ(c->As<Wanted>(), dynamic_cast<Wanted*>(c))
        << c->gameObject()->name << " as " << wanted << (ask ? " (kept)" : " (first time)");
  const Component* constant = c;
  EXPECT_EQ(constant->As<Wanted>(), dynamic_cast<const Wanted*>(constant));
}

TEST(ClassCast, EveryComponentAsEveryClassAnswersWhatDynamicCastAnswers) {
  Engine engine;
  engine.CreateScene("Main");
  std::vector<Component*> parts;
  auto add = [&](const char* name, std::unique_ptr<Component> c) {
    GameObject* go = GameObject::Create(name);
    parts.push_back(go->transform());
    parts.push_back(go->AddComponent(std::move(c)));
  };
  add("Base", std::make_unique<Base>());
  add("Derived", std::make_unique<Derived>());
  add("WithHandler", std::make_unique<WithHandler>());
  add("HandlerFirst", std::make_unique<HandlerFirst>());
  add("Twice", std::make_unique<Twice>());
  add("Unnamed", std::make_unique<Unnamed>());
  for (Component* c : parts) {
    ExpectSameAsDynamicCast<Component>(c, "Component");
    ExpectSameAsDynamicCast<Transform>(c, "Transform");
    ExpectSameAsDynamicCast<Base>(c, "Base");
    ExpectSameAsDynamicCast<Derived>(c, "Derived");
    ExpectSameAsDynamicCast<Unnamed>(c, "Unnamed");
    ExpectSameAsDynamicCast<IHandler>(c, "IHandler");
    ExpectSameAsDynamicCast<ILeft>(c, "ILeft");
    ExpectSameAsDynamicCast<WithHandler>(c, "WithHandler");
    ExpectSameAsDynamicCast<HandlerFirst>(c, "HandlerFirst");
  }
  // The pointers handed back are the interfaces themselves, wherever they sit.
  GameObject* withHandler = GameObject::Find("WithHandler");
  GameObject* handlerFirst = GameObject::Find("HandlerFirst");
  ASSERT_NE(withHandler->GetComponent<IHandler>(), nullptr);
  EXPECT_EQ(withHandler->GetComponent<IHandler>()->Handle(), 3);
  EXPECT_EQ(handlerFirst->GetComponent<IHandler>()->Handle(), 4);
  EXPECT_EQ(GameObject::Find("Twice")->GetComponent<ILeft>()->Handle(), 1);
  EXPECT_EQ(GameObject::Find("Twice")->GetComponent<IHandler>(), nullptr);
}

TEST(ClassCast, GetComponentTakesTheFirstInOrderAndPassesOverDestroyedOnes) {
  Engine engine;
  engine.CreateScene("Main");
  GameObject* go = GameObject::Create("Go");
  auto* first = go->AddComponent<Derived>();
  auto* handler = go->AddComponent<WithHandler>();
  auto* second = go->AddComponent<Base>();
  auto* third = go->AddComponent<Unnamed>();
  EXPECT_EQ(go->GetComponent<Base>(), first);
  EXPECT_THAT(go->GetComponents<Base>(), ElementsAre(first, second, third));
  EXPECT_THAT(go->GetComponents<Derived>(), ElementsAre(first, third));
  EXPECT_THAT(go->GetComponents<IHandler>(), ElementsAre(static_cast<IHandler*>(handler)));

  engine.Frame(0.02);
  go->AddComponent<Derived>();  // joins at the end
  {
    EngineBusy busy;  // destruction waits, as it does inside a frame
    Destroy(first);
    EXPECT_EQ(go->GetComponent<Base>(), second) << "a component being destroyed is not found";
    EXPECT_EQ(go->GetComponent<Derived>(), third);
  }
  EXPECT_EQ(go->components().size(), 5u) << "the Transform and four components remain";
  EXPECT_EQ(go->GetComponent<Base>(), second);
  EXPECT_EQ(go->GetComponents<Derived>().size(), 2u);
  Destroy(handler);
  EXPECT_EQ(go->GetComponent<IHandler>(), nullptr);
}

class AudioLike : public EngineSystem {};
class LouderAudio : public AudioLike {};
class Other : public EngineSystem {};

TEST(ClassCast, GetSystemTakesTheFirstSystemOfTheClassInTheOrderAdded) {
  Engine engine;
  EXPECT_EQ(engine.GetSystem<AudioLike>(), nullptr);
  Other* other = engine.AddSystem(std::make_unique<Other>());
  EXPECT_EQ(engine.GetSystem<AudioLike>(), nullptr);
  LouderAudio* louder = engine.AddSystem(std::make_unique<LouderAudio>());
  AudioLike* plain = engine.AddSystem(std::make_unique<AudioLike>());
  EXPECT_EQ(engine.GetSystem<AudioLike>(), louder);
  EXPECT_EQ(engine.GetSystem<LouderAudio>(), louder);
  EXPECT_EQ(engine.GetSystem<Other>(), other);
  EXPECT_EQ(engine.GetSystem<EngineSystem>(), other);
  (void)plain;
}

}  // namespace
