// Look-ups by class are kept by the engine between changes of the scenes' structure, and the
// frame's hook lists between the changes that can alter them: both must answer exactly what a
// fresh walk of the scenes would, whatever changed in between.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace spokes;
using ::testing::ElementsAre;

namespace {

class Marker : public Component {
  SPOKES_COMPONENT(Marker)
};

class Other : public Component {
  SPOKES_COMPONENT(Other)
};

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

class Ticker : public Behaviour {
  SPOKES_COMPONENT(Ticker)
 public:
  void Update() override { Calls().push_back(gameObject()->name); }
};

// What the engine's walk of the loaded scenes finds, without anything kept.
template <class T>
std::vector<T*> Walk(bool includeInactive) {
  std::vector<T*> out;
  detail::VisitLoadedObjects(includeInactive, [&](GameObject& go) {
    for (T* c : go.GetComponents<T>()) out.push_back(c);
    return true;
  });
  return out;
}

GameObject* Child(const char* name, GameObject* parent) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform());
  return go;
}

TEST(ObjectLookup, FindObjectsOfTypeAnswersWhatAFreshWalkFindsAfterEveryKindOfChange) {
  Engine engine;
  Scene& main = engine.CreateScene("Main");
  GameObject* a = GameObject::Create("A");
  a->AddComponent<Marker>();
  GameObject* b = GameObject::Create("B");
  GameObject* c = Child("C", b);
  c->AddComponent<Marker>();
  GameObject* plain = GameObject::Create("Plain");
  plain->AddComponent<Other>();
  std::vector<Marker*> reused;
  auto expectFresh = [&](const std::string& after) {
    for (bool inactive : {false, true}) {
      EXPECT_EQ(FindObjectsOfType<Marker>(inactive), Walk<Marker>(inactive))
          << "after " << after << (inactive ? ", inactive included" : "");
      EXPECT_EQ(FindObjectsOfType<Other>(inactive), Walk<Other>(inactive)) << "after " << after;
    }
    FindObjectsOfType(reused);
    EXPECT_EQ(reused, Walk<Marker>(false)) << "after " << after << ", into a kept list";
  };
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"nothing", [] {}},
      {"switching off an object with none below", [&] { plain->SetActive(false); }},
      {"switching off the parent of one", [&] { b->SetActive(false); }},
      {"switching it on again", [&] { b->SetActive(true); }},
      {"moving one before another", [&] { b->transform()->SetSiblingIndex(0); }},
      {"hanging one below an object without",
       [&] { a->transform()->SetParent(plain->transform()); }},
      {"switching that object on", [&] { plain->SetActive(true); }},
      {"adding one", [&] { plain->AddComponent<Marker>(); }},
      {"adding another class", [&] { c->AddComponent<Other>(); }},
      {"disabling one", [&] { c->GetComponent<Marker>()->SetEnabled(false); }},
      {"making an object", [&] { GameObject::Create("D")->AddComponent<Marker>(); }},
      {"making one inactive",
       [&] {
         Engine::ConstructionScope scope(engine);
         main.NewObject("Built")->AddComponent<Marker>();
       }},
      {"destroying one", [&] { Destroy(c->GetComponent<Marker>()); }},
      {"destroying an object", [&] { Destroy(b); }},
      {"a second scene",
       [&] { GameObject::Create("E", &engine.CreateScene("Second"))->AddComponent<Marker>(); }},
  };
  for (const Change& change : changes) {
    change.apply();
    expectFresh(change.what);
    engine.Frame(0.02);
    expectFresh(std::string(change.what) + " and a frame");
  }
}

TEST(ObjectLookup, SwitchingObjectsWithoutHooksLeavesEveryUpdateCalledInHierarchyOrder) {
  Engine engine;
  engine.CreateScene("Main");
  GameObject* first = GameObject::Create("first");
  first->AddComponent<Ticker>();
  GameObject* crown = GameObject::Create("crown");  // nothing below it has a hook
  Child("point", crown)->AddComponent<Other>();
  GameObject* holder = GameObject::Create("holder");
  Child("held", holder)->AddComponent<Ticker>();
  GameObject* last = GameObject::Create("last");
  last->AddComponent<Ticker>();
  engine.Frame(0.02);
  auto frame = [&] {
    Calls().clear();
    engine.Frame(0.02);
    return Calls();
  };
  EXPECT_THAT(frame(), ElementsAre("first", "held", "last"));
  crown->SetActive(false);
  EXPECT_THAT(frame(), ElementsAre("first", "held", "last"));
  holder->SetActive(false);  // its child has a hook: it stops being called
  EXPECT_THAT(frame(), ElementsAre("first", "last"));
  crown->SetActive(true);
  crown->transform()->SetSiblingIndex(0);
  holder->SetActive(true);
  EXPECT_THAT(frame(), ElementsAre("first", "held", "last"));
  last->transform()->SetParent(crown->transform());  // now first in the hierarchy
  EXPECT_THAT(frame(), ElementsAre("last", "first", "held"));
  first->GetComponent<Ticker>()->SetEnabled(false);
  EXPECT_THAT(frame(), ElementsAre("last", "held"));
  first->GetComponent<Ticker>()->SetEnabled(true);
  EXPECT_THAT(frame(), ElementsAre("last", "first", "held"));
}

// The walk for the hook lists passes over parts it found to hold no hook: hooks that arrive there
// later, by a component added deep inside, an object hung below one, or a part that was off
// during the walk being switched on, must all be called, in hierarchy order.
TEST(ObjectLookup, HooksArrivingInPartsFoundToHaveNoneAreCalled) {
  Engine engine;
  engine.CreateScene("Main");
  GameObject* props = GameObject::Create("props");
  GameObject* tree = Child("tree", props);
  GameObject* leaf = Child("leaf", tree);
  leaf->AddComponent<Other>();
  GameObject* rock = Child("rock", props);
  GameObject* shelf = Child("shelf", props);
  Child("boxed", shelf)->AddComponent<Ticker>();
  shelf->SetActive(false);
  GameObject::Create("last")->AddComponent<Ticker>();
  auto frame = [&] {
    Calls().clear();
    engine.Frame(0.02);
    return Calls();
  };
  EXPECT_THAT(frame(), ElementsAre("last"));
  leaf->AddComponent<Ticker>();
  EXPECT_THAT(frame(), ElementsAre("leaf", "last"));
  GameObject* loose = GameObject::Create("loose");
  loose->AddComponent<Ticker>();
  EXPECT_THAT(frame(), ElementsAre("leaf", "last", "loose"));
  loose->transform()->SetParent(rock->transform());
  EXPECT_THAT(frame(), ElementsAre("leaf", "loose", "last"));
  shelf->SetActive(true);
  EXPECT_THAT(frame(), ElementsAre("leaf", "loose", "boxed", "last"));
  Destroy(leaf->GetComponent<Ticker>());
  EXPECT_THAT(frame(), ElementsAre("loose", "boxed", "last"));
}

}  // namespace
