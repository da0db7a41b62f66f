/*
 * Checks the offer of a parked vehicle from both ends: the level recipe that places it and the
 * ride in which the player takes it. The recipe tests build a level from JSON text and look into
 * the resulting document or its errors. The ride tests put an offer near a bicycle, press E to
 * swap between the two and hold ride buttons to drive. Only one of them is ridden at a time, so
 * the bicycle's active state must follow the offer's riding flag.
 */
#include "riding/vehicle/VehicleOffer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Resources.h"
#include "gameplay/levels/LevelBuilder.h"
#include "riding/RideSimulation.h"

namespace spokes {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// The text goes between the array's brackets as it is, so it may hold one vehicle object or
// several separated by commas.
std::string FreeRide(const std::string& vehicles) {
  return R"({"kind": "free", "levelTime": 600, "terrain": {"size": 200, "resolution": 33},
             "vehicles": [)" +
         vehicles + "]}";
}

TEST(VehicleOfferRecipe, AFreeRideParksItsKitVehiclesAndRefusesUnknownOnes) {
  const BuiltLevel built =
      BuildLevel(FreeRide(R"({"vehicle": "Vehicles/Quad", "at": [4, 6], "heading": 30})"), "Free",
                 "levels/Free.json");
  ASSERT_TRUE(built.ok) << built.errors.front();
  const json doc = json::parse(built.document);
  const json* offer = nullptr;
  // Searched by name, so the offer's place among the children does not matter; a child without a
  // name counts as empty and is passed over. The pointer leads into doc, which must outlive it.
  for (const json& o : doc["objects"][0]["children"])
    if (o.value("name", "") == "VehicleOffer0") offer = &o;
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ((*offer)["components"][0]["type"], "VehicleOffer");
  EXPECT_EQ((*offer)["components"][0]["fields"]["vehicle"]["template"], "Vehicles/Quad");
  // The recipe's two numbers are x and z: [4, 6] ends up in position 0 and 2.
  EXPECT_FLOAT_EQ((*offer)["position"][0].get<float>(), 4);
  EXPECT_FLOAT_EQ((*offer)["position"][2].get<float>(), 6);

  // A path that climbs out of the folder, a template that is no vehicle, and an entry with no
  // vehicle named.
  for (const char* bad : {R"({"vehicle": "../../etc/passwd"})",
                          R"({"vehicle": "Bicycles/Bicycle0"})", R"({"at": [1, 1]})"}) {
    const BuiltLevel refused = BuildLevel(FreeRide(bad), "Free", "levels/Free.json");
    EXPECT_FALSE(refused.ok) << bad;
    ASSERT_FALSE(refused.errors.empty());
    EXPECT_THAT(refused.errors.front(), HasSubstr("levels/Free.json: vehicle 0")) << bad;
    EXPECT_THAT(refused.errors.front(), HasSubstr("vehicle")) << bad;
  }
}

class VehicleOfferRide : public ::testing::Test {
 protected:
  VehicleOfferRide() {
    ride.engine().AddSystem(std::make_unique<InputSystem>());
    Input::state().Reset();
    std::string error;
    EXPECT_TRUE(ride.LoadTrack("TrackFlat", error)) << error;
    bicycle = ride.AddRider(0, RideScript{}, error);
    EXPECT_NE(bicycle, nullptr) << error;
    GameObject* spot = GameObject::Create("Offer");
    // Kept inactive until the vehicle is set, so the offer has something to park when it wakes.
    spot->SetActive(false);
    spot->transform()->SetPosition({2.5f, 0.05f, 1.5f});
    offer = spot->AddComponent<VehicleOffer>();
    offer->vehicle = Resources::Load("Vehicles/Quad");
    spot->SetActive(true);
    ride.RunSeconds(1);
  }
  ~VehicleOfferRide() override { Input::state().Reset(); }
  void PressE() {
    Input::state().KeyDown(KeyCode::E);
    ride.Frame();
    Input::state().KeyUp(KeyCode::E);
    ride.Frame();
  }
  // Each button gets its own pointer number, so forward and right can be held together like two
  // fingers, and releasing one leaves the other down.
  void Hold(RideButton which, bool down) {
    PointerEventData touch;
    touch.pointerId = static_cast<int>(which);
    if (down)
      ride.button(0, which).OnPointerDown(touch);
    else
      ride.button(0, which).OnPointerUp(touch);
  }
  // Valid only once a vehicle is parked; the test that uses it asserts that first.
  MotorbikePhysics* quad() const { return offer->parked->GetComponent<MotorbikePhysics>(); }

  RideSimulation ride;
  BicycleController* bicycle = nullptr;
  VehicleOffer* offer = nullptr;
};

TEST_F(VehicleOfferRide, ESwapsOntoTheNearbyQuadTheButtonsDriveItAndESwapsBack) {
  ASSERT_NE(offer->parked, nullptr);
  ASSERT_NE(quad(), nullptr);
  EXPECT_EQ(quad()->wheels.size(), 4u);
  PressE();
  EXPECT_TRUE(offer->riding);
  EXPECT_FALSE(bicycle->gameObject()->activeSelf());

  Hold(kRideForward, true);
  ride.RunSeconds(3);
  EXPECT_GT(quad()->forwardSpeed(), 8);
  Hold(kRideRight, true);
  ride.RunSeconds(1);
  EXPECT_GT(quad()->steerInput, 0);
  Hold(kRideRight, false);
  Hold(kRideForward, false);
  // Slows the quad down before getting off, and shows that hard driving has not tipped it over.
  Hold(kRideBackward, true);
  ride.RunSeconds(3);
  Hold(kRideBackward, false);
  EXPECT_TRUE(quad()->DrivingUpright());

  PressE();
  EXPECT_FALSE(offer->riding);
  EXPECT_TRUE(bicycle->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(quad()->throttleInput, 0);
  const Transform* q = offer->parked->transform();
  // The bicycle must reappear 1.6 to the quad's left. The tolerance of 0.3 leaves room for
  // movement in the frames PressE runs.
  EXPECT_LT(glm::distance(bicycle->transform()->position(), q->position() - q->right() * 1.6f),
            0.3f);
  // A further second shows that the swap back lasts.
  ride.RunSeconds(1);
  EXPECT_TRUE(bicycle->gameObject()->activeSelf());
}

TEST_F(VehicleOfferRide, EFarFromTheQuadChangesNothing) {
  // About 39.6 from the offer at (2.5, 1.5), well out of its reach.
  bicycle->PlaceAt({30, 0.05f, 30}, 0);
  ride.RunSeconds(0.5);
  PressE();
  EXPECT_FALSE(offer->riding);
  EXPECT_TRUE(bicycle->gameObject()->activeSelf());
}

}  // namespace
}  // namespace spokes
