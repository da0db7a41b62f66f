// Cost of one committed preference write and of one read, on a store file in the temporary
// folder (WAL, synchronous=NORMAL: the settings the game runs with).

#include <stdlib.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/prefs/PrefsStore.h"

namespace {

namespace fs = std::filesystem;

// A store in a fresh temporary folder, removed afterwards.
struct BenchStore {
  BenchStore() {
    std::string pattern = (fs::temp_directory_path() / "spokes-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) folder = pattern;
    store = spokes::PrefsStore::Open(folder / "prefs.db");
  }
  ~BenchStore() {
    store.reset();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  fs::path folder;
  std::unique_ptr<spokes::PrefsStore> store;
};

void BM_SetInt(benchmark::State& state) {
  BenchStore bench;
  if (!bench.store) {
    state.SkipWithError("cannot open a store in the temporary folder");
    return;
  }
  int value = 0;
  for (auto _ : state) {
    if (!bench.store->SetInt("Currency", ++value)) state.SkipWithError("SetInt failed");
  }
}
BENCHMARK(BM_SetInt)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GetInt(benchmark::State& state) {
  BenchStore bench;
  if (!bench.store) {
    state.SkipWithError("cannot open a store in the temporary folder");
    return;
  }
  for (int i = 0; i < 200; ++i) bench.store->SetInt("Vehicle" + std::to_string(i), i);
  for (auto _ : state) benchmark::DoNotOptimize(bench.store->GetInt("Vehicle7"));
}
BENCHMARK(BM_GetInt)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
