// World positions and rotations are kept between reads; every change above a transform must
// reach it, and the kept values must be the ones a fresh walk up the parents gives, to the bit.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/math/Euler.h"

using namespace spokes;

namespace {

// The world pose worked out afresh from the local poses, the same steps the transform takes.
Quaternion FreshRotation(const Transform& t) {
  return t.parent() ? glm::normalize(FreshRotation(*t.parent()) * t.localRotation())
                    : t.localRotation();
}
Vector3 FreshPosition(const Transform& t) {
  return t.parent() ? t.parent()->TransformPoint(t.localPosition()) : t.localPosition();
}

class TransformWorldPoseTest : public ::testing::Test {
 public:  // the cases below reach the parts through the fixture
  TransformWorldPoseTest() {
    engine.CreateScene("Main");
    // top > middle > bottom, each turned and moved, so that every level counts.
    for (GameObject** go : {&top, &middle, &bottom}) {
      *go = GameObject::Create("Part");
      (*go)->transform()->SetLocalPosition({1, 2, 3});
      (*go)->transform()->SetLocalEulerAngles({10, 20, 30});
      (*go)->transform()->SetLocalScale({1, 2, 1});
    }
    middle->transform()->SetParent(top->transform(), false);
    bottom->transform()->SetParent(middle->transform(), false);
    other = GameObject::Create("Other");
    other->transform()->SetLocalPosition({-5, 0, 4});
    other->transform()->SetLocalEulerAngles({0, 90, 0});
  }
  Transform* T(GameObject* go) { return go->transform(); }

  Engine engine;
  GameObject *top = nullptr, *middle = nullptr, *bottom = nullptr, *other = nullptr;
};

TEST_F(TransformWorldPoseTest, ChangesAboveReachTheKeptPose) {
  struct Case {
    const char* what;
    std::function<void(TransformWorldPoseTest&)> change;
  };
  const Case cases[] = {
      {"top moved",
       [](auto& t) {
         t.T(t.top)->SetLocalPosition({7, -1, 2});
       }},
      {"top turned",
       [](auto& t) {
         t.T(t.top)->SetLocalEulerAngles({0, 45, 0});
       }},
      {"middle scaled",
       [](auto& t) {
         t.T(t.middle)->SetLocalScale({3, 1, 0.5f});
       }},
      {"middle set in world space",
       [](auto& t) {
         t.T(t.middle)->SetRotation(Euler({5, 5, 5}));
       }},
      {"bottom moved to another parent",
       [](auto& t) { t.T(t.bottom)->SetParent(t.T(t.other), false); }},
      {"middle taken off its parent", [](auto& t) { t.T(t.middle)->SetParent(nullptr, false); }},
      {"middle read, then top turned",
       [](auto& t) {
         // The middle is fresh again and the bottom still stale: a later change at the top must
         // still reach the bottom.
         t.T(t.top)->SetLocalEulerAngles({0, 10, 0});
         (void)t.T(t.middle)->position();
         t.T(t.top)->SetLocalEulerAngles({30, 0, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (GameObject* go : {top, middle, bottom}) (void)T(go)->rotation();  // all kept
    c.change(*this);
    for (GameObject* go : {bottom, middle, top}) {
      EXPECT_EQ(T(go)->position(), FreshPosition(*T(go)));
      EXPECT_EQ(T(go)->rotation(), FreshRotation(*T(go)));
    }
    // Put the chain back as it was for the next case.
    T(middle)->SetParent(T(top), false);
    T(bottom)->SetParent(T(middle), false);
    for (GameObject* go : {top, middle, bottom}) {
      T(go)->SetLocalPosition({1, 2, 3});
      T(go)->SetLocalEulerAngles({10, 20, 30});
      T(go)->SetLocalScale({1, 2, 1});
    }
  }
}

TEST_F(TransformWorldPoseTest, AWorldPoseKeptOverAReparentStaysWhereItWas) {
  const Vector3 before = T(bottom)->position();
  T(bottom)->SetParent(T(other), true);
  EXPECT_NEAR(glm::distance(T(bottom)->position(), before), 0, 1e-4f);
  EXPECT_EQ(T(bottom)->position(), FreshPosition(*T(bottom)));
}

}  // namespace
