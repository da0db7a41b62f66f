// Pictures of the rider on each bicycle: standing with one foot down, pedalling, leaning in a
// turn, in the air and just after a hard landing. Each must show the rider where a rider belongs:
// jersey and helmet in the bicycle's paint above the frame, skin (arms, legs) around it. With
// SPOKES_RIDER_PICTURES=DIR the pictures are also written there to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/anim/AnimationSystem.h"
#include "engine/math/Euler.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "riding/RideSimulation.h"
#include "riding/rider/RiderSeat.h"
#include "tests/engine/render/OffscreenGl.h"

namespace spokes {
namespace {

enum class Until { Time, StuntMode, Impact };

struct Situation {
  const char* name;
  const char* track;
  const char* script;
  Until until;
  double seconds;  // after the start, or after the event
  bool air;        // airborne when pictured
  Vector3 eye;     // camera place in the bicycle's axes, looking at the frame's middle
};

const Situation kSituations[] = {
    {"Standing", "TrackFlat", "", Until::Time, 1.5, false, {-2.6f, 0.5f, 2.2f}},
    {"Pedalling", "TrackFlat", "0:forward", Until::Time, 4, false, {3.4f, 0.4f, 0}},
    {"Turning",
     "TrackFlat",
     "0:forward;3:forward+right",
     Until::Time,
     4.2,
     false,
     {1.2f, 0.3f, 3.2f}},
    {"Flying", "TrackJump", "0:forward", Until::StuntMode, 0.3, true, {3.4f, 0.4f, 0}},
    {"Landing", "TrackDrop", "0:forward", Until::Impact, 0.07, true, {3.4f, 0.4f, 0}},
};

bool Near(const Color& a, const Color& b, float tolerance) {
  const float p = std::max({a.r, a.g, a.b}), q = std::max({b.r, b.g, b.b});
  if (p < 0.08f || q <= 0) return false;
  return std::fabs(a.r / p - b.r / q) < tolerance && std::fabs(a.g / p - b.g / q) < tolerance &&
         std::fabs(a.b / p - b.b / q) < tolerance;
}

class RiderLooks : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(RiderLooks, TheRiderSitsOnTheBicycleWithTheHelmetOnTop) {
  const int bicycle = std::get<0>(GetParam());
  const Situation& s = kSituations[std::get<1>(GetParam())];
  testing::OffscreenGl gl(480, 360);
  if (!gl.ok()) GTEST_SKIP() << "no OpenGL context: " << gl.error;
  RideSimulation ride;
  ride.engine().AddSystem(std::make_unique<AnimationSystem>());
  std::string error;
  ASSERT_TRUE(ride.LoadTrack(s.track, error)) << error;
  auto script = RideScript::Parse(s.script, error);
  ASSERT_TRUE(script) << error;
  ASSERT_NE(ride.AddRider(bicycle, *script, error), nullptr) << error;
  const BicycleController& b = ride.bicycle();
  auto happened = [&] { return s.until == Until::StuntMode ? b.stuntMode : b.impactFrames > 0; };
  for (int i = 0; s.until != Until::Time && i < 60 * 20 && !happened(); ++i) ride.Frame();
  ASSERT_TRUE(s.until == Until::Time || happened()) << "the ride never got there";
  ride.RunSeconds(s.seconds);
  ASSERT_EQ(ride.bicycle().isAirborne, s.air);

  // The eye in the bicycle's heading (not its tilt), level with the saddle.
  Transform* bike = ride.bicycle().transform();
  const Quaternion heading = Euler(0, bike->eulerAngles().y, 0);
  const Vector3 at = bike->position() + Vector3(0, 0.9f, 0);
  GameObject* eye = GameObject::Create("View");
  eye->transform()->SetPosition(at + heading * s.eye);
  eye->transform()->LookAt(at);
  auto* camera = eye->AddComponent<Camera>();
  camera->fieldOfView = 45;
  camera->depth = 10;
  // At high quality: the medium edge filter blends the thin arms and legs into the background.
  gl.renderer->Render(RenderSystem::GatherFrame(), gl.size(), QualitySettings::Preset(3));
  const testing::Picture picture = testing::Grab(*gl.renderer);
  if (const char* dir = std::getenv("SPOKES_RIDER_PICTURES")) {
    const auto file =
        std::filesystem::path(dir) / ("rider" + std::to_string(bicycle) + "-" + s.name + ".png");
    EXPECT_TRUE(Screenshot::WritePng(file, picture.rgba, picture.size, error)) << error;
  }

  // The camera looks at the frame's middle, so the frame's tubes fill the picture's middle and the
  // helmet and jersey, in the same paint, its top part; arms and legs show skin.
  auto* seat = ride.bicycle().GetComponentInChildren<RiderSeat>();
  ASSERT_NE(seat, nullptr);
  ASSERT_FALSE(seat->colours.empty());
  const Color paint = seat->colours.front().to->color;
  const Color skinColour{0.86f, 0.64f, 0.5f};
  int painted = 0, skin = 0;
  for (int y = 0; y < picture.size.y; ++y) {
    const bool high = y < picture.size.y * 4 / 10;
    for (int x = 0; x < picture.size.x; ++x) {
      const Color c = picture.At(x, y);
      if (high && Near(c, paint, 0.1f)) ++painted;
      if (Near(c, skinColour, 0.06f)) ++skin;
    }
  }
  EXPECT_GT(painted, 300) << "jersey and helmet above the frame";
  EXPECT_GT(skin, 80) << "arms and legs";
}

INSTANTIATE_TEST_SUITE_P(EveryBicycle, RiderLooks,
                         ::testing::Combine(::testing::Range(0, 4), ::testing::Range(0, 5)),
                         [](const auto& info) {
                           return "Bicycle" + std::to_string(std::get<0>(info.param)) +
                                  kSituations[std::get<1>(info.param)].name;
                         });

}  // namespace
}  // namespace spokes
