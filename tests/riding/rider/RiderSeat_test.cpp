// The rider on every bicycle template: built without a complaint, hands and feet hung on the
// bicycle's grips and pedals, dressed in the bicycle's paint; and a seat with a wrong path says so.
#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/RigConstraint.h"
#include "engine/log/LogCapture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "riding/RideSimulation.h"
#include "riding/rider/RiderSeat.h"

namespace spokes {
namespace {

// Goes through bicycles 0 to 3 and builds a new ride for each, so a rider left on one bicycle
// cannot satisfy the checks on the next.
TEST(RiderSeat, EveryBicycleCarriesARiderThatBuildsAndPosesWithoutErrors) {
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("bicycle " + std::to_string(i));
    // Created ahead of the ride, so complaints from loading the track and building the rider are
    // caught as well as those from posing.
    LogCapture errors;
    RideSimulation ride;
    ride.engine().AddSystem(std::make_unique<AnimationSystem>());
    std::string error;
    ASSERT_TRUE(ride.LoadTrack("TrackFlat", error)) << error;
    ASSERT_NE(ride.AddRider(i, RideScript{}, error), nullptr) << error;
    ride.RunSeconds(0.5);
    // The message is evaluated only when the expectation fails, that is when there is at least one
    // entry, so front() has an element to return.
    EXPECT_TRUE(errors.entries().empty()) << errors.entries().front().text;

    GameObject* bike = ride.bicycle().gameObject();
    auto* seat = bike->GetComponentInChildren<RiderSeat>();
    ASSERT_NE(seat, nullptr);
    ASSERT_TRUE(seat->seated);
    auto* animator = seat->seated->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->ready());
    EXPECT_EQ(animator->currentClipName(), "Idle");
    for (const RiderMount& m : seat->mounts) {
      Transform* part = bike->transform()->Find(m.bicycle);
      ASSERT_NE(part, nullptr) << m.bicycle;
      // A mounted part is looked for as the last child of its grip or pedal, by the last piece of
      // its path: "Targets/LeftHandTarget" must show up as "LeftHandTarget". A path without a
      // slash is compared whole, since npos + 1 wraps to 0.
      EXPECT_EQ(
          part->childCount() > 0 ? part->GetChild(part->childCount() - 1)->gameObject()->name : "",
          m.rider.substr(m.rider.rfind('/') + 1))
          << "hung on " << m.bicycle;
    }
    // Dressed: no renderer keeps a material the seat swaps away.
    for (MeshRenderer* r : seat->seated->GetComponentsInChildren<MeshRenderer>(true))
      for (const MaterialSwap& s : seat->colours)
        EXPECT_NE(r->material, s.from) << r->gameObject()->name;
  }
}

TEST(RiderSeat, AMountThatNamesNoObjectIsReportedWithItsField) {
  Engine engine;
  engine.CreateScene("Seat");
  GameObject* bike = GameObject::Create("Bike");
  GameObject* holder = GameObject::Create("Rider");
  holder->transform()->SetParent(bike->transform(), false);
  LogCapture errors;
  {
    Engine::ConstructionScope scope(engine);
    auto* seat = holder->AddComponent<RiderSeat>();
    seat->rider = Resources::Load("Riders/Rider");
    // The bicycle's one child is "Rider", so the first mount's grip cannot be found.
    seat->mounts = {{"Targets/LeftHandTarget", "Handlebar/LeftGrip"}, {"Targets/Nowhere", ""}};
  }
  engine.Activate(*bike);
  EXPECT_TRUE(
      errors.Contains("RiderSeat on 'Rider': field 'mounts[0].bicycle': no object "
                      "'Handlebar/LeftGrip' in the bicycle"));
  // The text stops before the field's name, so a complaint about either path of the second mount
  // counts, but there must be exactly one.
  EXPECT_EQ(errors.Count("field 'mounts[1]"), 1u);
}

}  // namespace
}  // namespace spokes
