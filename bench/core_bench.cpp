// The runtime's per-frame costs: hook passes over many components and resuming many routines.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

using namespace spokes;

namespace {

struct EmptyUpdate : Behaviour {
  void Update() override {}
};

// One frame (no fixed step) with 10,000 components whose Update does nothing.
void BM_FrameWith10kEmptyUpdates(benchmark::State& state) {
  Engine engine;
  engine.CreateScene("Bench");
  const int objects = static_cast<int>(state.range(0)) / 10;
  for (int i = 0; i < objects; ++i) {
    GameObject* go = GameObject::Create("Object");
    for (int c = 0; c < 10; ++c) go->AddComponent<EmptyUpdate>();
  }
  engine.Frame(0.001);  // Start everything
  for (auto _ : state) engine.Frame(0.001);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWith10kEmptyUpdates)->Arg(10000)->Unit(benchmark::kMillisecond);

Routine WaitForever(int* counter) {
  for (;;) {
    co_await NextFrame{};
    ++*counter;
  }
}

// One frame that resumes 10,000 routines waiting for the next frame.
void BM_Resume10kWaitingRoutines(benchmark::State& state) {
  Engine engine;
  engine.CreateScene("Bench");
  GameObject* go = GameObject::Create("Host");
  auto* host = go->AddComponent<EmptyUpdate>();
  int counter = 0;
  for (int i = 0; i < state.range(0); ++i) host->StartCoroutine(WaitForever(&counter));
  engine.Frame(0.001);
  for (auto _ : state) engine.Frame(0.001);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_Resume10kWaitingRoutines)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
