// The rider's whole frame: the two rider components' updates, the animator and the rig
// constraints, for 1 and 8 riders on their bicycles on the flat track, pedalling and turning.
// Physics runs between the measured parts and is not counted; the figure is per frame for all
// riders (divide by the argument for one rider).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/anim/AnimationSystem.h"
#include "engine/scene/Content.h"
#include "riding/RideSimulation.h"
#include "riding/rider/CyclistAnimController.h"
#include "riding/rider/ProceduralIKHandler.h"

using namespace spokes;

namespace {

void BM_RiderFrame(benchmark::State& state) {
  Content::SetRoot(std::filesystem::path(SPOKES_SOURCE_DIR) / "content");
  const int riders = static_cast<int>(state.range(0));
  RideSimulation ride;
  ride.engine().AddSystem(std::make_unique<AnimationSystem>());
  std::string error;
  if (!ride.LoadTrack("TrackFlat", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<CyclistAnimController*> anims;
  std::vector<ProceduralIKHandler*> postures;
  for (int i = 0; i < riders; ++i) {
    auto script = RideScript::Parse("0:forward;3:forward+right;5:forward", error);
    const Vector3 place(3.0f * static_cast<float>(i % 4), 0, 4.0f * static_cast<float>(i / 4));
    BicycleController* b = ride.AddRider(i % 4, *script, error, place);
    if (!b) {
      state.SkipWithError(error.c_str());
      return;
    }
    auto* anim = b->GetComponentInChildren<CyclistAnimController>();
    anims.push_back(anim);
    postures.push_back(b->GetComponentInChildren<ProceduralIKHandler>());
  }
  ride.RunSeconds(4);  // rolling, pedalling, turning
  AnimationSystem pass;
  for (auto _ : state) {
    // The same work the frame does for the riders, in the frame's order, without physics.
    for (auto* a : anims) a->Update();
    for (auto* p : postures) p->Update();
    pass.OnAnimate();
  }
  state.counters["perRider"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * riders,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_RiderFrame)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);
