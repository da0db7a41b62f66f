// How the bicycles and the test tracks look: every moving part of a bicycle is drawn and moves
// with its part, the wheels are as big as the wheels physics rides on, each bicycle has its own
// paint, every track draws what is ridden on under a sun, a sky and a camera; and a picture of
// each bicycle on the flat track shows its paint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Euler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/Resources.h"
#include "riding/RideSimulation.h"
#include "riding/SuspensionManager.h"
#include "tests/engine/render/OffscreenGl.h"

namespace spokes {
namespace {

// Both parameterised suites and the paint comparison count up to this, so a bicycle added after
// number 3 is not checked until it is raised.
constexpr int kBicycles = 4;

std::string Show(const Color& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

std::vector<MeshRenderer*> RenderersUnder(const GameObject* go) {
  return go->GetComponentsInChildren<MeshRenderer>(true);
}

// Every renderer has a material and a mesh that builds (a bad description is only reported
// when it is first drawn, so a typo would otherwise hide until someone looks).
void ExpectEveryRendererDraws(const std::vector<MeshRenderer*>& renderers) {
  for (MeshRenderer* r : renderers) {
    const std::string name = r->gameObject()->name;
    EXPECT_NE(r->material, nullptr) << name;
    EXPECT_NE(r->resolvedMesh(), nullptr) << name << ": " << r->mesh.Problem();
  }
}

// World-space box around everything the renderers draw.
struct Bounds {
  // The box starts inside out, so the first corner added replaces both ends. If nothing is drawn,
  // max stays at -1e9 and the ground height check fails instead of passing by accident.
  Vector3 min{1e9f}, max{-1e9f};
  void Add(MeshRenderer& r) {
    const Mesh* mesh = r.resolvedMesh();
    // A mesh that does not build adds nothing here; ExpectEveryRendererDraws is what reports it.
    if (!mesh) return;
    const Matrix4x4 m = r.transform()->localToWorldMatrix();
    const Vector3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
    // The bits of the corner number pick the low or high end on each axis: 5 is binary 101, which
    // gives hi.x, lo.y, hi.z. All eight corners are transformed because, once an object is
    // rotated, its local extremes need not be the world ones.
    for (int corner = 0; corner < 8; ++corner) {
      const Vector3 p(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z);
      const Vector3 w = Vector3(m * Vector4(p, 1));
      min = glm::min(min, w);
      max = glm::max(max, w);
    }
  }
};

// The tyre of a wheel: the opaque torus under the wheel's visual object.
MeshRenderer* TyreUnder(const Transform* wheel) {
  // Takes the first match and returns null when there is none, so callers check the result before
  // using it.
  for (MeshRenderer* r : RenderersUnder(wheel->gameObject()))
    if (r->mesh.shape == "torus" && r->material && !r->material->transparent()) return r;
  return nullptr;
}

// The paint of a bicycle: the material its frame tubes are drawn with.
std::shared_ptr<Material> FramePaint(const GameObject* bicycle) {
  // Works on a loaded template as well as on a spawned bicycle. Null means either that there is no
  // FrameTubes child or that nothing under it is drawn.
  Transform* tubes = bicycle->transform()->Find("FrameTubes");
  if (!tubes) return nullptr;
  auto renderers = RenderersUnder(tubes->gameObject());
  return renderers.empty() ? nullptr : renderers.front()->material;
}

float AngleBetween(const Quaternion& a, const Quaternion& b) {  // degrees
  // A quaternion and its negative are the same rotation, hence the absolute value; the cap at 1
  // keeps rounding from handing acos a value it answers with nan. The dot product is the cosine of
  // half the angle: 0.7071 gives 45, doubled to 90 degrees. Results run from 0 to 180.
  const float d = std::min(1.0f, std::fabs(glm::dot(a, b)));
  return 2.0f * std::acos(d) * 57.29578f;
}

// Gives each test its own simulation, held by the fixture, so the bicycle that Spawn returns stays
// usable until the test ends.
class BicycleLooks : public ::testing::TestWithParam<int> {
 protected:
  // Bicycle GetParam() on the flat track, ridden by `script`.
  BicycleController& Spawn(const std::string& script = "") {
    std::string error;
    auto parsed = RideScript::Parse(script, error);
    EXPECT_TRUE(parsed) << error;
    EXPECT_TRUE(ride.LoadTrack("TrackFlat", error)) << error;
    // The ASSERT macros need a function returning void, so this helper records failures with
    // EXPECT. A script that did not parse is replaced by an empty one.
    BicycleController* bike = ride.AddRider(GetParam(), parsed ? *parsed : RideScript{}, error);
    EXPECT_NE(bike, nullptr) << error;
    return *bike;
  }
  RideSimulation ride;
};

TEST_P(BicycleLooks, EveryMovingPartIsDrawnAndEveryRendererBuilds) {
  BicycleController& bike = Spawn();
  const CycleGeometry& g = bike.cycleGeometry;
  struct Part {
    const char* name;
    Transform* transform;
  };
  std::vector<Part> parts = {{"handles", g.handles.get()},
                             {"lowerFork", g.lowerFork.get()},
                             {"fWheelVisual", g.fWheelVisual.get()},
                             {"RWheel", g.RWheel.get()},
                             {"crank", g.crank.get()},
                             {"lPedal", g.lPedal.get()},
                             {"rPedal", g.rPedal.get()},
                             {"fGear", g.fGear.get()},
                             {"rGear", g.rGear.get()}};
  // Not every bicycle has to carry a suspension; these five parts are required only where the
  // component is present.
  if (auto* suspension = bike.GetComponent<SuspensionManager>()) {
    parts.push_back({"fSuspension", suspension->fSuspension->transform()});
    parts.push_back({"rSuspension", suspension->rSuspension->transform()});
    parts.push_back({"chain", suspension->chain.get()});
    parts.push_back({"spring", suspension->spring.get()});
    parts.push_back({"frontSuspensionMesh", suspension->frontSuspensionMesh.get()});
  }
  for (const Part& part : parts) {
    // This must stop the test before the next line goes through the pointer. A single drawn
    // renderer anywhere below the part is enough to pass.
    ASSERT_NE(part.transform, nullptr) << part.name;
    EXPECT_FALSE(RenderersUnder(part.transform->gameObject()).empty())
        << part.name << " is not drawn";
  }
  EXPECT_NE(FramePaint(bike.gameObject()), nullptr) << "the frame tubes are not drawn";
  // The visual wheels show the wheels; the physics wheels carry no renderer of their own.
  EXPECT_EQ(bike.fPhysicsWheel->GetComponent<MeshRenderer>(), nullptr);
  EXPECT_EQ(bike.rPhysicsWheel->GetComponent<MeshRenderer>(), nullptr);
  ExpectEveryRendererDraws(RenderersUnder(bike.gameObject()));
}

// Measures both wheels at rest, rides forward for 150 frames while keeping the worst drift and the
// largest turn of each tyre, and judges them only afterwards.
TEST_P(BicycleLooks, TyresAreAsBigAsThePhysicsWheelsAndSpinOnThemWhileRiding) {
  BicycleController& bike = Spawn("0:forward");
  struct Wheel {
    const char* name;
    MeshRenderer* tyre;
    GameObject* physics;
    // Taken relative to the frame, so that the whole bicycle leaning, pitching or turning does not
    // count as a spinning wheel.
    Quaternion startTurn{1, 0, 0, 0};  // the tyre's rotation relative to the frame
    float mostTurned = 0;
    float worstOffset = 0;  // metres between the tyre and the physics wheel
  };
  Wheel wheels[] = {
      {"front", TyreUnder(bike.cycleGeometry.fWheelVisual.get()), bike.fPhysicsWheel.get()},
      {"rear", TyreUnder(bike.cycleGeometry.RWheel.get()), bike.rPhysicsWheel.get()}};
  Transform* frame = bike.transform();
  for (Wheel& w : wheels) {
    ASSERT_NE(w.tyre, nullptr) << w.name << " wheel has no tyre";
    const float collider = w.physics->GetComponent<SphereCollider>()->radius;
    // The outer radius of a torus is its ring radius plus its tube radius: a ring of 0.30 with a
    // tube of 0.04 reaches 0.34. It may differ from the collider by 2 mm at most.
    EXPECT_NEAR(w.tyre->mesh.radius + w.tyre->mesh.tubeRadius, collider, 0.002f) << w.name;
    EXPECT_EQ(w.tyre->mesh.axis, 0) << w.name << " tyre must turn about the axle (x)";
    w.startTurn = glm::inverse(frame->rotation()) * w.tyre->transform()->rotation();
  }
  for (int frameNo = 0; frameNo < 150; ++frameNo) {
    ride.Frame();
    for (Wheel& w : wheels) {
      Transform* t = w.tyre->transform();
      w.worstOffset =
          std::max(w.worstOffset, glm::length(t->position() - w.physics->transform()->position()));
      // The largest angle is kept because the measure falls back to 0 after each full turn, so the
      // final frame alone could make a spinning wheel look still.
      w.mostTurned = std::max(
          w.mostTurned, AngleBetween(w.startTurn, glm::inverse(frame->rotation()) * t->rotation()));
    }
  }
  // Makes sure the bicycle really rode; a tyre that stays on its wheel at a standstill would prove
  // little.
  ASSERT_GT(ride.Sample().speed, 2.0f);
  for (const Wheel& w : wheels) {
    EXPECT_LT(w.worstOffset, 0.01f) << w.name << " tyre drifts off its physics wheel";
    EXPECT_GT(w.mostTurned, 90.0f) << w.name << " tyre does not spin";
  }
}

// Range leaves out its end, so this runs bicycles 0 to 3, named Bicycle0 to Bicycle3 in the test
// output.
INSTANTIATE_TEST_SUITE_P(EveryBicycle, BicycleLooks, ::testing::Range(0, kBicycles),
                         [](const auto& info) { return "Bicycle" + std::to_string(info.param); });

TEST(BicycleLooksAcrossTheRange, EachBicycleHasItsOwnFramePaintAndTyres) {
  // Nothing is called on this object. It is declared first, so it exists before the templates are
  // loaded and is destroyed after the lists of paints and materials below.
  RideSimulation engineForTemplates;
  std::vector<Color> paints;
  std::vector<std::shared_ptr<Material>> tyres;
  for (int i = 0; i < kBicycles; ++i) {
    GameObject* bicycle = Resources::Load(BicycleTemplatePath(i));
    ASSERT_NE(bicycle, nullptr) << Resources::LastError();
    auto paint = FramePaint(bicycle);
    ASSERT_NE(paint, nullptr) << i;
    paints.push_back(paint->color);
    MeshRenderer* tyre = nullptr;
    // The same test as TyreUnder, but applied to the whole template, keeping the first tyre found.
    // The other tyre of the bicycle is not compared.
    for (MeshRenderer* r : RenderersUnder(bicycle))
      if (!tyre && r->mesh.shape == "torus" && r->material && !r->material->transparent()) tyre = r;
    ASSERT_NE(tyre, nullptr) << i;
    tyres.push_back(tyre->material);
  }
  for (int a = 0; a < kBicycles; ++a) {
    // Starting at a + 1 visits each pair once and never compares a bicycle with itself: four
    // bicycles make six pairs.
    for (int b = a + 1; b < kBicycles; ++b) {
      const Color& p = paints[a];
      const Color& q = paints[b];
      // Adds up the differences of the three channels: (0.8, 0.1, 0.1) and (0.8, 0.4, 0.1) are
      // only 0.3 apart and would be too alike.
      const float apart = std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b);
      EXPECT_GT(apart, 0.4f) << "bicycles " << a << " and " << b << ": " << Show(p) << " vs "
                             << Show(q);
      // This compares pointers, so it asks for separate material objects, not for materials that
      // look different.
      EXPECT_NE(tyres[a], tyres[b]) << "bicycles " << a << " and " << b << " share tyres";
    }
  }
}

// Every test track in the content folder, so a new one is checked as soon as it is written.
std::vector<std::string> TrackNames() {
  std::vector<std::string> names;
  for (auto& entry : std::filesystem::directory_iterator(std::filesystem::path(SPOKES_SOURCE_DIR) /
                                                         "content/scenes")) {
    const std::string stem = entry.path().stem().string();
    // Searching from position 0 with rfind accepts the prefix only at the very start of the name.
    // The stem, such as TrackFlat, is the form LoadTrack is given in these tests.
    if (entry.path().extension() == ".json" && stem.rfind("Track", 0) == 0) names.push_back(stem);
  }
  // A directory is listed in no particular order; sorting makes the tracks run in the same order
  // everywhere.
  std::sort(names.begin(), names.end());
  return names;
}

// Loads the track into a simulation of its own. A failed ASSERT returns from this helper only, so
// the calling loop still goes on to the next track.
void ExpectGroundAndObstaclesDrawnWhereTheyAreRiddenOn(const std::string& track) {
  RideSimulation ride;
  std::string error;
  ASSERT_TRUE(ride.LoadTrack(track, error)) << error;
  ExpectEveryRendererDraws(FindObjectsOfType<MeshRenderer>());

  for (BoxCollider* box : FindObjectsOfType<BoxCollider>()) {
    const std::string name = box->gameObject()->name;
    // A renderer on the collider's own object marks an obstacle; a box without one is taken for
    // open ground and must be covered by what its children draw.
    if (auto* own = box->GetComponent<MeshRenderer>()) {
      // An obstacle: the same box, so the surface seen is the surface ridden on.
      EXPECT_EQ(own->mesh.shape, "box") << name;
      EXPECT_EQ(own->mesh.size, box->size) << name;
      // With the collider centred on its object, it needs no offset to line up with the box mesh
      // on that same object.
      EXPECT_EQ(box->center, Vector3(0)) << name;
      continue;
    }
    // Open ground: drawn by its children, covering the whole top face at its height.
    Bounds drawn;
    for (MeshRenderer* r : RenderersUnder(box->gameObject())) drawn.Add(*r);
    // Two opposite corners of the collider in world space. They are its true extremes only while
    // the ground is not rotated. A box 1 high at y = -0.5 with no offset or scaling has its top,
    // hi.y, at 0.
    const Vector3 lo = box->transform()->TransformPoint(box->center - box->size * 0.5f);
    const Vector3 hi = box->transform()->TransformPoint(box->center + box->size * 0.5f);
    EXPECT_NEAR(drawn.max.y, hi.y, 0.001f) << name << ": the ground is drawn at the wrong height";
    // The drawing may reach past the collider but may fall short of an edge by no more than 1 cm.
    // The height above is stricter, within 1 mm either way.
    EXPECT_LE(drawn.min.x, lo.x + 0.01f) << name;
    EXPECT_GE(drawn.max.x, hi.x - 0.01f) << name;
    EXPECT_LE(drawn.min.z, lo.z + 0.01f) << name;
    EXPECT_GE(drawn.max.z, hi.z - 0.01f) << name;
  }
  for (TerrainCollider* terrain : FindObjectsOfType<TerrainCollider>()) {
    auto* own = terrain->GetComponent<MeshRenderer>();
    ASSERT_NE(own, nullptr) << terrain->gameObject()->name << " is not drawn";
    EXPECT_EQ(own->mesh.shape, "heightField");
    // Resolution, size and heights must all agree: the same heights spread over another grid or
    // area would give a different surface.
    EXPECT_EQ(own->mesh.resolution, terrain->resolution);
    EXPECT_EQ(own->mesh.size, terrain->size);
    EXPECT_EQ(own->mesh.heights, terrain->heights) << "the bumps seen must be the bumps ridden on";
  }
}

void ExpectSunSkyAndCameraOnTheStart(const std::string& track) {
  RideSimulation ride;
  std::string error;
  ASSERT_TRUE(ride.LoadTrack(track, error)) << error;
  Light* sun = Light::sun();
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(sun->type, LightType::Directional);
  EXPECT_TRUE(sun->shadows);
  // For a direction of length 1, a y below -0.5 means pointing more than 30 degrees below the
  // horizon, since the sine of 30 degrees is 0.5.
  EXPECT_LT(sun->transform()->forward().y, -0.5f) << "the sun shines down from high up";

  auto* look = FindObjectOfType<RenderSettings>();
  ASSERT_NE(look, nullptr);
  EXPECT_TRUE(look->fog);
  // The fog has to begin nearer than it ends, or there would be no distance over which it
  // thickens.
  EXPECT_LT(look->fogStartDistance, look->fogEndDistance);
  EXPECT_NE(look->skyTopColor, look->skyHorizonColor) << "the sky is a gradient";

  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  const Vector3 start = GameObject::Find("Start")->transform()->position();
  const Vector3 seen = camera->WorldToScreenPoint(start);
  EXPECT_GT(seen.z, 2.0f) << "the camera is behind the start";
  // The start must lie in the middle part of the screen: on one 1000 by 500 in size, x between 300
  // and 700 and y between 100 and 475.
  EXPECT_GT(seen.x, 0.3f * Screen::width());
  EXPECT_LT(seen.x, 0.7f * Screen::width());
  EXPECT_GT(seen.y, 0.2f * Screen::height());
  EXPECT_LT(seen.y, 0.95f * Screen::height());
  EXPECT_GT(camera->transform()->position().y, start.y + 1.0f) << "and above it";
}

TEST(TrackLooks, TheGroundAndEveryObstacleAreDrawnWhereTheyAreRiddenOn) {
  const std::vector<std::string> tracks = TrackNames();
  // Without this, an empty list would skip the loop and the test would pass having checked
  // nothing.
  ASSERT_FALSE(tracks.empty());
  for (const std::string& track : tracks) {
    // Adds the track's name to failures reported inside the helper, whose own messages often give
    // only an object or a value.
    SCOPED_TRACE(track);
    ExpectGroundAndObstaclesDrawnWhereTheyAreRiddenOn(track);
  }
}

TEST(TrackLooks, EachHasASunWithShadowsASkyWithFogAndACameraOnTheStart) {
  const std::vector<std::string> tracks = TrackNames();
  ASSERT_FALSE(tracks.empty());
  for (const std::string& track : tracks) {
    SCOPED_TRACE(track);
    ExpectSunSkyAndCameraOnTheStart(track);
  }
}

// A pixel shows a paint when its hue matches whatever the light: compared with their brightest
// channel scaled to 1.
bool ShowsPaint(const Color& pixel, const Color& paint) {
  const float p = std::max({pixel.r, pixel.g, pixel.b}), q = std::max({paint.r, paint.g, paint.b});
  // A very dark pixel has no hue to go by, and a black one would divide by zero below.
  if (p < 0.08f) return false;
  // Dividing by the brightest channel takes out the light: paint (0.8, 0.2, 0.1) and the same
  // paint in half light, (0.4, 0.1, 0.05), both become (1, 0.25, 0.125). Each channel may then
  // differ by less than 0.12.
  return std::fabs(pixel.r / p - paint.r / q) < 0.12f &&
         std::fabs(pixel.g / p - paint.g / q) < 0.12f &&
         std::fabs(pixel.b / p - paint.b / q) < 0.12f;
}

// Carries only the bicycle's number; the test sets up its own drawing context and simulation.
class BicyclePicture : public ::testing::TestWithParam<int> {};

TEST_P(BicyclePicture, TheBicyclesOwnPaintFillsTheMiddleOfASideView) {
  testing::OffscreenGl gl(320, 240);
  if (!gl.ok()) GTEST_SKIP() << "no OpenGL context: " << gl.error;
  RideSimulation ride;
  std::string error;
  ASSERT_TRUE(ride.LoadTrack("TrackFlat", error)) << error;
  std::vector<Color> paints;
  // The paints of all the bicycles are needed, not just this one's, to show that no other paint
  // fills the picture.
  for (int i = 0; i < kBicycles; ++i)
    paints.push_back(FramePaint(Resources::Load(BicycleTemplatePath(i)))->color);
  ASSERT_NE(ride.AddRider(GetParam(), RideScript{}, error), nullptr) << error;
  ride.RunSeconds(0.5);

  // 3.2 m to the bicycle's right, looking at its middle.
  const Vector3 at = ride.bicycle().transform()->position();
  GameObject* eye = GameObject::Create("SideView");
  // From 1.3 m up, a view tilted 12 degrees down drops about 0.68 m over the 3.2 m, so it meets
  // the bicycle roughly 0.62 m above its position. The turn of -90 degrees faces it back along x.
  eye->transform()->SetPosition(at + Vector3(3.2f, 1.3f, 0));
  eye->transform()->SetRotation(Euler(12, -90, 0));
  auto* camera = eye->AddComponent<Camera>();
  camera->fieldOfView = 40;
  camera->depth = 10;
  // The track brings a camera of its own, so this confirms that the side view has taken over as
  // the main one before anything is drawn.
  ASSERT_EQ(Camera::main(), camera);

  // Drawn at low quality, without shadows: the rider's shadow falls across the frame and would
  // darken the paint below what its hue can be told by.
  gl.renderer->Render(RenderSystem::GatherFrame(), gl.size(), QualitySettings::Preset(0));
  const testing::Picture picture = testing::Grab(*gl.renderer);
  std::vector<int> matches(kBicycles, 0);
  int pixels = 0;
  // Covers the middle 40 percent each way. For a 320 by 240 picture that is x from 96 to 223 and y
  // from 72 to 167, or 12288 pixels.
  for (int y = picture.size.y * 3 / 10; y < picture.size.y * 7 / 10; ++y) {
    for (int x = picture.size.x * 3 / 10; x < picture.size.x * 7 / 10; ++x, ++pixels) {
      for (int i = 0; i < kBicycles; ++i)
        matches[i] += ShowsPaint(picture.At(x, y), paints[i]) ? 1 : 0;
    }
  }
  const int own = matches[GetParam()];
  // One pixel in fifty must show the paint: with 12288 pixels, more than 245.
  EXPECT_GT(own, pixels / 50) << "paint " << Show(paints[GetParam()]) << " covers " << own << " of "
                              << pixels << " middle pixels; at the centre: "
                              << Show(picture.AtFraction(0.5f, 0.5f));
  for (int i = 0; i < kBicycles; ++i) {
    if (i != GetParam()) {
      // The limit follows this bicycle's own count: with 400 matching pixels, any other paint must
      // stay under 100. That leaves room for a few stray matches.
      EXPECT_LT(matches[i], own / 4) << "bicycle " << i << "'s paint shows instead";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryBicycle, BicyclePicture, ::testing::Range(0, kBicycles),
                         [](const auto& info) { return "Bicycle" + std::to_string(info.param); });

}  // namespace
}  // namespace spokes
