// Frame time of the windowed game on the machine's GL driver (Mesa's llvmpipe without a GPU):
// a level-sized scene (ground, trees, ramps, coins, two bicycles, rain, a label, fog) drawn at
// 1280x720 through the real render system. Runs on SDL's offscreen driver when there is no
// display. SPOKES_RENDER_SHOT=file.png saves the last frame of each run for a look. The `ms_<pass>`
// counters come from further frames drawn with the renderer waiting for each pass to finish.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/math/Euler.h"
#include "engine/platform/WindowedBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shapes.h"
#include "engine/render/TextMesh.h"

using namespace spokes;

namespace {

// Every call allocates a new material, so parts share one when the caller passes the same pointer
// on, as Bicycle does.
std::shared_ptr<Material> Paint(float r, float g, float b, float a = 1) {
  return std::make_shared<Material>(Color(r, g, b, a));
}

// With a null parent the object stays at the root and `position` is in world space. The mesh
// arrives by value, so callers can edit their description and reuse it for the next part.
GameObject* Part(const char* name, Transform* parent, MeshDescription mesh,
                 std::shared_ptr<Material> material, Vector3 position,
                 Quaternion rotation = kIdentity) {
  GameObject* go = GameObject::Create(name);
  // Parenting comes first because the local position and rotation written next are relative to the
  // parent.
  if (parent) go->transform()->SetParent(parent, false);
  go->transform()->SetLocalPosition(position);
  go->transform()->SetLocalRotation(rotation);
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->material = std::move(material);
  return go;
}

MeshDescription Shape(const char* shape) {
  MeshDescription d;
  d.shape = shape;
  return d;
}

// A tube between two points of the bicycle.
void Tube(Transform* bike, Vector3 a, Vector3 b, float radius, std::shared_ptr<Material> m) {
  // The cylinder's height is the distance between the ends, its centre goes to their midpoint, and
  // the quaternion turns +Y onto the direction from a to b. The head tube from (0, 0.8, 0.41) to
  // (0, 0.95, 0.36) becomes about 0.158 long, centred at (0, 0.875, 0.385). The points must
  // differ: normalizing a zero vector gives no usable direction.
  MeshDescription d = Shape("cylinder");
  d.radius = radius;
  d.height = glm::length(b - a);
  d.segments = 10;
  Part("Tube", bike, d, std::move(m), (a + b) * 0.5f,
       Quaternion(Vector3(0, 1, 0), glm::normalize(b - a)));
}

void Wheel(Transform* bike, Vector3 axle, std::shared_ptr<Material> tyre,
           std::shared_ptr<Material> metal, std::shared_ptr<Material> mud) {
  MeshDescription t = Shape("torus");
  t.radius = 0.31f, t.tubeRadius = 0.035f, t.segments = 32, t.tubeSegments = 8, t.axis = 0;
  Part("Tyre", bike, t, tyre, axle);
  // The same torus with a tube 3 mm thicker, so the mud coat lies just outside the tyre instead of
  // sharing its surface.
  t.tubeRadius = 0.038f;
  Part("TyreMud", bike, t, mud, axle);
  MeshDescription w = Shape("wheel");
  w.radius = 0.28f, w.tubeRadius = 0.012f, w.width = 0.1f, w.count = 24, w.segments = 32,
  w.axis = 0;
  Part("Spokes", bike, w, metal, axle);
}

// A bicycle built the way the game's templates are: one object per visible part.
GameObject* Bicycle(Vector3 at, float heading, std::shared_ptr<Material> frameColor,
                    std::shared_ptr<Material> mud) {
  // One set of materials per bicycle, shared by its parts; the frame colour and the mud come from
  // the caller.
  auto tyre = Paint(0.12f, 0.12f, 0.13f), metal = Paint(0.75f, 0.76f, 0.8f),
       black = Paint(0.2f, 0.2f, 0.22f);
  GameObject* bike = GameObject::Create("Bicycle");
  bike->transform()->SetPosition(at);
  bike->transform()->SetRotation(Euler(0, heading, 0));
  Transform* t = bike->transform();
  // Joints in the bicycle's own space: y is up and the front wheel lies towards +z. The axles are
  // 1.05 apart at height 0.35, slightly more than the tyre's 0.31 + 0.035, so the wheels rest near
  // y = 0.
  Vector3 rear(0, 0.35f, -0.52f), front(0, 0.35f, 0.53f), bb(0, 0.32f, -0.05f);
  Vector3 seat(0, 0.92f, -0.2f), headTop(0, 0.95f, 0.36f), headBottom(0, 0.8f, 0.41f);
  Wheel(t, rear, tyre, metal, mud);
  Wheel(t, front, tyre, metal, mud);
  Tube(t, bb, seat, 0.022f, frameColor);
  Tube(t, bb, headBottom, 0.026f, frameColor);
  Tube(t, seat, headTop, 0.022f, frameColor);
  Tube(t, headBottom, headTop, 0.028f, frameColor);
  // Paired tubes on both sides of the wheels. The upper ends use half the offset, so a fork leg
  // runs from x = 0.025 at the head to 0.05 at the axle and leaves room for the tyre.
  for (float side : {-0.05f, 0.05f}) {
    Tube(t, bb + Vector3(side, 0, 0), rear + Vector3(side, 0, 0), 0.013f, frameColor);
    Tube(t, seat + Vector3(side * 0.5f, 0, 0), rear + Vector3(side, 0, 0), 0.012f, frameColor);
    Tube(t, headBottom + Vector3(side * 0.5f, 0, 0), front + Vector3(side, 0, 0), 0.014f, metal);
  }
  Tube(t, headTop, headTop + Vector3(0, 0.1f, -0.03f), 0.018f, metal);
  MeshDescription bar = Shape("cylinder");
  bar.radius = 0.012f, bar.height = 0.6f, bar.axis = 0, bar.segments = 10;
  Part("Handlebar", t, bar, black, headTop + Vector3(0, 0.1f, -0.03f));
  MeshDescription saddle = Shape("capsule");
  saddle.radius = 0.045f, saddle.height = 0.26f, saddle.axis = 2, saddle.segments = 12;
  Part("Saddle", t, saddle, black, seat + Vector3(0, 0.05f, -0.02f));
  MeshDescription ring = Shape("chainRing");
  ring.radius = 0.1f, ring.width = 0.008f, ring.count = 32, ring.axis = 0;
  Part("ChainRing", t, ring, metal, bb + Vector3(0.07f, 0, 0));
  // Width and axis carry over from the chain ring; just the radius and count change.
  ring.radius = 0.045f, ring.count = 16;
  Part("Sprocket", t, ring, metal, rear + Vector3(0.07f, 0, 0));
  MeshDescription crank = Shape("box");
  crank.size = {0.02f, 0.34f, 0.03f};
  Part("Crank", t, crank, metal, bb + Vector3(0.09f, 0, 0), Euler(30, 0, 0));
  MeshDescription pedal = Shape("box");
  pedal.size = {0.1f, 0.025f, 0.07f};
  Part("Pedal", t, pedal, black, bb + Vector3(0.14f, -0.15f, 0.08f));
  Part("Pedal", t, pedal, black, bb + Vector3(-0.14f, 0.15f, -0.08f));
  return bike;
}

// Plain pointers to objects made through GameObject::Create; the struct doesn't own them.
struct DemoScene {
  GameObject* camera = nullptr;
  GameObject* bike = nullptr;
};

// Create takes no scene, so the caller must have set the active scene first. All inputs are fixed,
// which gives each run the same scene to draw.
DemoScene BuildScene() {
  DemoScene s;
  auto* look = GameObject::Create("Look")->AddComponent<RenderSettings>();
  look->fog = true;
  look->fogColor = Color(0.72f, 0.78f, 0.84f);
  look->fogStartDistance = 40;
  look->fogEndDistance = 220;
  look->Apply();

  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetRotation(Euler(45, -35, 0));
  sun->AddComponent<Light>()->intensity = 1.0f;

  // Rolling ground, 200 x 200 m, 129 samples a side.
  const int n = 129;
  // Stored row by row, index z * n + x. The 129 samples span 128 cells, each 200 / 128 = 1.5625 m
  // wide.
  std::vector<float> heights(n * n);
  for (int z = 0; z < n; ++z) {
    for (int x = 0; x < n; ++x) {
      // Dividing by n - 1 makes the last sample exactly 1, so the edges are included.
      float fx = x / float(n - 1), fz = z / float(n - 1);
      // The two waves add at most 0.37 either way, which keeps h between 0.13 and 0.87, inside the
      // 0 to 1 range.
      float h = 0.5f + 0.25f * std::sin(fx * 9.0f) * std::cos(fz * 7.0f) +
                0.12f * std::sin(fx * 23 + fz * 17);
      // The weight is 1 at the centre line and falls off smoothly: at fx = 0.6, 20 m to the side,
      // it is exp(-0.81), about 0.44.
      float track = std::exp(-std::pow((fx - 0.5f) * 9, 2.0f));  // a flatter strip along the middle
      // On the centre line this gives exactly 0.5. Scaled by 12 and lowered by 6 that is world
      // height 0, where the bicycles are placed, so changing one of these numbers means changing
      // the others.
      heights[z * n + x] = glm::mix(h, 0.5f, track);
    }
  }
  GameObject* ground = GameObject::Create("Ground");
  ground->transform()->SetPosition({-100, -6, -100});
  auto* gr = ground->AddComponent<MeshRenderer>();
  gr->SetMesh(Shapes::HeightField(heights, n, {200, 12, 200}));
  gr->material = Paint(1, 1, 1);
  gr->castShadows =
      false;  // gentle hills: their own shadows are not worth a pass over the whole map

  auto trunk = Paint(0.45f, 0.32f, 0.2f), leaves = Paint(0.2f, 0.45f, 0.22f),
       ramp = Paint(0.75f, 0.55f, 0.3f);
  auto gold = Paint(1, 0.8f, 0.2f), stone = Paint(0.55f, 0.55f, 0.52f);
  uint32_t seed = 7;
  auto rnd = [&] {
    // Unsigned arithmetic wraps modulo 2^32 by definition. The upper 24 bits fit a float exactly,
    // so the result stays at or above 0 and below 1.
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / float(1 << 24);
  };
  for (int i = 0; i < 80; ++i) {
    float x = (rnd() - 0.5f) * 180, z = (rnd() - 0.5f) * 180;
    // Moves trees off the riding strip by shifting them outwards: x = 3 becomes 11 and x = -2
    // becomes -10, so none ends up closer than 8 to the centre line.
    if (std::abs(x) < 8) x += x < 0 ? -8 : 8;
    MeshDescription c = Shape("cylinder");
    c.radius = 0.25f, c.height = 2, c.segments = 7;
    GameObject* tree = Part("Trunk", nullptr, c, trunk, {x, 0.5f, z});
    MeshDescription cone = Shape("cone");
    // The commas fix the order of the two draws. One more or one fewer call to rnd would change
    // every later tree.
    cone.radius = 1.6f + rnd(), cone.height = 4 + rnd() * 2, cone.segments = 8;
    Part("Leaves", tree->transform(), cone, leaves, {0, 3, 0});
  }
  for (int i = 0; i < 12; ++i) {
    MeshDescription r = Shape("ramp");
    // Heights cycle through 1, 1.5 and 2.
    r.size = {3, 1 + (i % 3) * 0.5f, 5};
    Part("Ramp", nullptr, r, ramp, {(i % 2 ? 3.0f : -3.0f), 0.25f, 15.0f + i * 14});
    MeshDescription rock = Shape("sphere");
    rock.radius = 0.8f, rock.segments = 8;
    // Rocks take the side opposite the ramp of the same index: for even i the ramp is at x = -3
    // and the rock at 6.
    Part("Rock", nullptr, rock, stone, {(i % 2 ? -6.0f : 6.0f), 0.3f, 8.0f + i * 12});
  }
  for (int i = 0; i < 40; ++i) {
    MeshDescription coin = Shape("cylinder");
    coin.radius = 0.3f, coin.height = 0.06f, coin.axis = 2, coin.segments = 20;
    Part("Coin", nullptr, coin, gold, {std::sin(i * 0.5f) * 2, 1.2f, 6.0f + i * 3});
  }

  // Alpha is 0 here; both bicycles share this one material for their tyre coats.
  auto mud = Paint(0.32f, 0.22f, 0.12f, 0.0f);
  s.bike = Bicycle({0, 0, 0}, 0, Paint(0.85f, 0.15f, 0.15f), mud);
  Bicycle({1.5f, 0, 3}, 20, Paint(0.15f, 0.35f, 0.85f), mud);
  GameObject* label = GameObject::Create("Label");
  label->transform()->SetPosition({1.5f, 2.1f, 3});
  auto* text = label->AddComponent<TextMesh>();
  text->text = "Rider 2";
  text->characterSize = 0.35f;

  GameObject* rain = GameObject::Create("Rain");
  // The preset is chosen before Play starts the system.
  rain->AddComponent<ParticleSystem>()->preset = "rain";
  rain->GetComponent<ParticleSystem>()->Play();

  s.camera = GameObject::Create("Camera");
  // Behind, above and to the left of the first bicycle. The yaw of 25 is close to the 26.6 degrees
  // that point from here to the origin.
  s.camera->transform()->SetPosition({-1.6f, 1.6f, -3.2f});
  s.camera->transform()->SetRotation(Euler(12, 25, 0));
  s.camera->AddComponent<Camera>();
  return s;
}

// RUSAGE_SELF covers all threads of the process, and user and kernel time are added. 1 s and
// 250000 us give 1250 ms. The total counts from process start, so callers subtract two readings.
double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
         (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

void Frame(benchmark::State& state, int quality) {
  // Must run before the backend is created. The final 0 keeps a driver the user has already set.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Engine engine;
  engine.SetActiveScene(engine.CreateScene("Bench"));
  WindowOptions options;
  // With vsync on, the wait for the display would be measured as frame time.
  options.vsync = false;
  options.quality = quality;
  std::string error;
  // Declared after the engine it was given, so it is destroyed before the engine.
  auto backend = CreateWindowedBackend(engine, options, error);
  if (!backend) {
    state.SkipWithError(error.c_str());
    return;
  }
  DemoScene scene = BuildScene();
  engine.RunFrames(10);  // uploads and first frames out of the way
  // Read after the warm-up, so the setup and the first ten frames stay out of the CPU figure.
  double cpuBefore = ProcessCpuMs();
  // The step is fixed, so the scene advances equally per frame however long drawing takes.
  for (auto _ : state) engine.Frame(1.0 / 60);
  // CPU time of every thread (the driver rasterises on one per core): the frame's whole cost,
  // which stays comparable when other programs compete for the cores.
  state.counters["cpu_ms_all_threads"] =
      (ProcessCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // Then each pass's time, over frames whose passes are waited for one by one.
  auto* render = engine.GetSystem<RenderSystem>();
  constexpr int kTimedFrames = 60;
  // Switched on after the measured loop, because waiting for each pass would slow the frames being
  // timed.
  render->renderer().SetPassTiming(true);
  std::array<double, kRenderPassCount> passTotals{};
  for (int i = 0; i < kTimedFrames; ++i) {
    engine.Frame(1.0 / 60);
    for (size_t p = 0; p < kRenderPassCount; ++p)
      passTotals[p] += render->stats().passMilliseconds[p];
  }
  render->renderer().SetPassTiming(false);
  for (size_t p = 0; p < kRenderPassCount; ++p) {
    // The mean over the timed frames: 90 ms in total is reported as 1.5.
    state.counters[std::string("ms_") + RenderPassName(static_cast<RenderPass>(p))] =
        passTotals[p] / kTimedFrames;
  }
  // These counts describe the last timed frame, not an average, and are copied before the
  // screenshot frame is drawn.
  const RenderStats& stats = render->stats();
  state.counters["draws"] = stats.drawCalls;
  state.counters["triangles"] = stats.triangles;
  state.counters["particles"] = stats.particles;
  if (const char* shot = std::getenv("SPOKES_RENDER_SHOT")) {
    // The quality goes into the name so the runs don't overwrite each other: shot.png at quality 1
    // becomes shot.png.q1.png.
    std::string file = std::string(shot) + ".q" + std::to_string(quality) + ".png";
    // Requested before the extra frame is drawn, so that frame is there to save.
    backend->KeepShownFrames();
    engine.Frame(1.0 / 60);
    if (!backend->SaveScreenshot(file, error)) state.SkipWithError(error.c_str());
  }
}

void BM_Frame1280x720(benchmark::State& state) {
  Frame(state, static_cast<int>(state.range(0)));
}

}  // namespace

// Quality 0 (low), 1 (medium: the 60 fps target), 3 (high).
BENCHMARK(BM_Frame1280x720)->Arg(1)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
