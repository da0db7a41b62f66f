// Every bicycle on height-field ground and over the long jump, headless, through its buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "riding/RideSimulation.h"
#include "tests/riding/RideTesting.h"

namespace spokes {
namespace {

constexpr int kBicycles = 4;
constexpr int kFramesPerSecond = test::kRideFramesPerSecond;
using test::Wrapped;

// The worst of a ride: pitch, heading rate (degrees per second, frame to frame), roll, flight.
struct Worst {
  float pitch = 0, headingRate = 0, roll = 0;
  int airborneFrames = 0;
  RideSample last{};
  bool started = false;
  void Watch(const RideSample& s) {
    if (started) {
      headingRate =
          std::max(headingRate, std::fabs(Wrapped(s.heading - last.heading)) * kFramesPerSecond);
    }
    pitch = std::max(pitch, std::fabs(s.pitch));
    roll = std::max(roll, std::fabs(s.roll));
    if (s.isAirborne) ++airborneFrames;
    last = s;
    started = true;
  }
};

class BicycleTerrain : public ::testing::TestWithParam<int> {
 protected:
  template <class F>
  void For(double seconds, F&& each) {
    test::RideFor(ride, seconds, each);
  }
  RideSimulation ride;
};

// The off-road field with every height the same: the same ground as a box floor, so any pitch or
// flight here comes from how the wheels meet the field's triangles.
TEST_P(BicycleTerrain, RidesStraightAndLevelOverAFlatHeightField) {
  std::string error;
  ASSERT_TRUE(ride.LoadTrack("TrackBumpy", error)) << error;
  auto* field = FindObjectOfType<TerrainCollider>();
  ASSERT_NE(field, nullptr);
  // Flush with the ground around it, as the bumpy field's border is.
  field->SetHeights(field->resolution, field->size,
                    std::vector<float>(field->heights.size(), 0.0f));
  const float top = field->transform()->position().y;
  GameObject::Find("Start")->transform()->SetPosition({-20, top + 0.02f, 0});
  auto script = RideScript::Parse("0:forward", error);
  ASSERT_TRUE(ride.AddRider(GetParam(), *script, error)) << error;
  For(1, [](const RideSample&) {});  // settling onto the ground
  Worst w;
  For(9, [&](const RideSample& s) { w.Watch(s); });
  EXPECT_LT(w.pitch, 3.0f);
  EXPECT_EQ(w.airborneFrames, 0);
  EXPECT_GT(ride.Sample().speed, 0.9f * ride.bicycle().topSpeed);
}

// Swerving left and right about a straight line, `seconds` each way, holding forward throughout.
std::string ZigZag(double total, double seconds) {
  std::string script = "0:forward;4:forward+left";
  bool left = false;
  for (double t = 4 + seconds / 2; t < total; t += seconds, left = !left)
    script += ";" + std::to_string(t) + (left ? ":forward+left" : ":forward+right");
  return script;
}

TEST_P(BicycleTerrain, StaysOnItsWheelsOverTheBumpyFieldStraightCirclingAndZigZagging) {
  struct Case {
    const char* what;
    std::string script;
    double seconds;
  };
  const Case cases[] = {
      // Straight across the field and on over the flat ground beyond it.
      {"straight", "0:forward", 20},
      // A swerve, then a steady right turn at top speed, round and round over the bumps.
      {"circling", "0:forward;6:forward+left;7.5:forward+right", 60},
      // Across the field and on towards the edge of the world, short of it.
      {"zig-zagging", ZigZag(28, 1.5), 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RideSimulation fresh;
    ASSERT_TRUE(test::StartRide(fresh, "TrackBumpy", GetParam(), c.script));
    Worst w;
    test::RideFor(fresh, c.seconds, [&](const RideSample& s) {
      if (s.time > 1) w.Watch(s);  // after settling from the start
    });
    EXPECT_LT(w.pitch, 20.0f);
    EXPECT_LT(w.headingRate, 200.0f) << "a spin-out";
    EXPECT_LT(w.roll, 45.0f) << "a fall";
    EXPECT_GT(fresh.Sample().speed, 0.5f * fresh.bicycle().topSpeed);
  }
}

// Over the long jump: holding forward all the way and letting go at the lip both land on the
// landing ramp, nose neither dug in nor thrown up, and ride on upright.
TEST_P(BicycleTerrain, LandsOnTheLandingRampHoldingForwardOrLettingGoAtTheLip) {
  ASSERT_TRUE(test::StartRide(ride, "TrackJump", GetParam(), "0:forward"));
  GameObject* landing = GameObject::Find("Landing");
  ASSERT_NE(landing, nullptr);
  const Vector3 top = landing->transform()->TransformPoint({0, 0.5f, -0.45f * 25.71f});
  const Vector3 bottom = landing->transform()->TransformPoint({0, 0.5f, 0.45f * 25.71f});

  double lip = -1;
  For(14, [&](const RideSample& s) {
    if (lip < 0 && s.position.z > -0.3f) lip = s.time;
  });
  ASSERT_GE(lip, 0) << "never reached the lip";

  for (const std::string& script :
       {std::string("0:forward"), "0:forward;" + std::to_string(lip) + ":none"}) {
    SCOPED_TRACE(script);
    RideSimulation jump;
    ASSERT_TRUE(test::StartRide(jump, "TrackJump", GetParam(), script));
    RideSample landed{};
    bool flew = false, down = false;
    float rollLater = 0;
    test::RideFor(jump, 18, [&](const RideSample& s) {
      if (s.time < lip) return;
      if (s.stuntMode) flew = true;
      if (flew && !down && s.impactFrames > 0) {
        landed = s;
        down = true;
      }
      if (down && s.time > landed.time + 2 && s.time < landed.time + 2.1) rollLater = s.roll;
    });
    ASSERT_TRUE(flew);
    ASSERT_TRUE(down) << "no landing felt";
    EXPECT_GT(landed.position.z, top.z) << "short of the landing ramp: into its top edge";
    EXPECT_LT(landed.position.z, bottom.z) << "beyond the landing ramp";
    EXPECT_LT(std::fabs(landed.pitch), 35.0f);
    EXPECT_LT(std::fabs(rollLater), 20.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryBicycle, BicycleTerrain, ::testing::Range(0, kBicycles),
                         [](const auto& info) { return "Bicycle" + std::to_string(info.param); });

// The fence along the field's west side stops what rides into it.
TEST(BumpyTrack, TheFenceBesideTheFieldIsSolid) {
  RideSimulation ride;
  std::string error;
  ASSERT_TRUE(ride.LoadTrack("TrackBumpy", error)) << error;
  for (float height : {0.45f, 0.85f}) {  // the rails
    RaycastHit hit{};
    ASSERT_TRUE(Physics::Raycast({-90, height - 0.08f, 1.25f}, Vec3::left, hit, 20)) << height;
    EXPECT_NEAR(hit.point.x, -100 + 0.025f, 0.01f);
  }
  RaycastHit post{};
  ASSERT_TRUE(Physics::Raycast({-90, 0.2f, 0}, Vec3::left, post, 20));
  EXPECT_NEAR(post.point.x, -100 + 0.06f, 0.01f);
}

}  // namespace
}  // namespace spokes
