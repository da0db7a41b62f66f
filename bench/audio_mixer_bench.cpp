// Cost of mixing one device buffer on the audio thread: the lock is held for this long.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"

namespace {

// Mixes 1024-frame buffers of `voices` looping voices of a one-second clip at `rate`.
void MixLoops(benchmark::State& state, int rate, float volume) {
  const int voices = static_cast<int>(state.range(0));
  spokes::Mixer mixer(48000, 2);
  auto clip = std::make_shared<spokes::SoundData>();
  clip->sampleRate = rate;
  clip->channels = 1;
  clip->samples.assign(static_cast<std::size_t>(rate), 0.01f);
  for (int i = 0; i < voices; ++i) mixer.Play(clip, volume, true);
  std::vector<float> buffer(1024 * 2);
  for (auto _ : state) {
    mixer.Mix(buffer.data(), 1024);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}

// Speech clips, resampled on the fly.
void BM_MixBuffer(benchmark::State& state) {
  MixLoops(state, 22050, 0.5f);
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32);

// A bicycle at rest: its six riding loops keep playing at volume 0 and cost almost nothing.
void BM_MixSilentLoops(benchmark::State& state) {
  MixLoops(state, 44100, 0.f);
}
BENCHMARK(BM_MixSilentLoops)->Arg(6)->Arg(48);

}  // namespace
