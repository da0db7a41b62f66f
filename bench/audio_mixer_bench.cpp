// Cost of mixing one device buffer on the audio thread: the lock is held for this long.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"

namespace {

void BM_MixBuffer(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  spokes::Mixer mixer(48000, 2);
  auto clip = std::make_shared<spokes::SoundData>();
  clip->sampleRate = 22050;  // speech clips: resampled on the fly
  clip->channels = 1;
  clip->samples.assign(22050, 0.01f);
  for (int i = 0; i < voices; ++i) mixer.Play(clip, 0.5f, true);
  std::vector<float> buffer(1024 * 2);
  for (auto _ : state) {
    mixer.Mix(buffer.data(), 1024);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32);

// A bicycle at rest: its six riding loops keep playing at volume 0 and cost almost nothing.
void BM_MixSilentLoops(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  spokes::Mixer mixer(48000, 2);
  auto clip = std::make_shared<spokes::SoundData>();
  clip->sampleRate = 44100;
  clip->channels = 1;
  clip->samples.assign(44100, 0.01f);
  for (int i = 0; i < voices; ++i) mixer.Play(clip, 0.f, true);
  std::vector<float> buffer(1024 * 2);
  for (auto _ : state) {
    mixer.Mix(buffer.data(), 1024);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixSilentLoops)->Arg(6)->Arg(48);

}  // namespace
