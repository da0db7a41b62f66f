// Building levels from their recipes: the parse, the course or terrain, and the document text,
// for every level in content/levels (the off-road tracks, with their height fields, are the
// largest).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "gameplay/levels/LevelBuilder.h"

namespace {

std::string ReadRecipe(const std::string& name) {
  std::ifstream in(std::filesystem::path(SPOKES_SOURCE_DIR) / "content" / "levels" /
                   (name + ".json"));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void BM_BuildLevel(benchmark::State& state, const std::string& name) {
  const std::string recipe = ReadRecipe(name);
  size_t bytes = 0;
  int objects = 0;
  for (auto _ : state) {
    spokes::BuiltLevel built = spokes::BuildLevel(recipe, name, name);
    if (!built.ok) {
      state.SkipWithError(built.errors.empty() ? "build failed" : built.errors.front().c_str());
      return;
    }
    bytes = built.document.size();
    objects = built.objects;
    benchmark::DoNotOptimize(built.document.data());
  }
  state.counters["objects"] = objects;
  state.counters["KB"] = static_cast<double>(bytes) / 1024;
}

BENCHMARK_CAPTURE(BM_BuildLevel, Stunt0, std::string("Stunt0"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildLevel, Stunt2, std::string("Stunt2"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildLevel, FreeRide, std::string("FreeRide"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildLevel, Level1, std::string("Level1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildLevel, Level2, std::string("Level2"))->Unit(benchmark::kMillisecond);

}  // namespace
