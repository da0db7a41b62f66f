#include "tools/clipgen/RidingClips.h"

#include <cmath>

namespace spokes::clipgen {
namespace {

constexpr float kCrossfade = 0.08f;  // seconds of each loop's end faded into its start

// Evenly spread but irregular-sounding times in 0..1 (the golden-ratio sequence): the same on
// every run, without a random generator.
float Scatter(int k) {
  const float g = 0.6180339887f * static_cast<float>(k + 1);
  return g - std::floor(g);
}

void TyreRoad(Synth& s) {  // smooth tarmac under a pumped tyre: a soft low hiss
  s.Add({.wave = Wave::Noise,
         .length = 1.1f,
         .gain = 1,
         .attack = 0,
         .release = 0,
         .lowpassHz = 450,
         .seed = 301});
  s.Add({.wave = Wave::Noise,
         .length = 1.1f,
         .gain = 0.25f,
         .attack = 0,
         .release = 0,
         .lowpassHz = 2500,
         .seed = 302});
  s.MakeLoop(kCrossfade);
}

void TyreDirt(Synth& s) {  // knobbly tyre on dirt: a rougher rumble with grit popping under it
  s.Add({.wave = Wave::Noise,
         .length = 1.1f,
         .gain = 1,
         .attack = 0,
         .release = 0,
         .lowpassHz = 900,
         .seed = 311});
  for (int k = 0; k < 40; ++k) {
    s.Add({.wave = Wave::Noise,
           .start = Scatter(k) * 0.95f,
           .length = 0.012f,
           .gain = 0.9f + 0.6f * Scatter(k + 40),
           .attack = 0.0005f,
           .release = 0.008f,
           .decay = 200,
           .lowpassHz = 3500,
           .seed = static_cast<std::uint32_t>(320 + k)});
  }
  s.MakeLoop(kCrossfade);
}

void Freewheel(Synth& s) {  // the hub's pawls ticking while coasting: 12 ticks in half a second
  constexpr int kTicks = 12;
  constexpr float kLength = 0.5f;
  for (int k = 0; k < kTicks; ++k) {
    const float t = kLength * static_cast<float>(k) / kTicks;
    s.Add({.wave = Wave::Sine,
           .start = t,
           .length = 0.012f,
           .fromHz = 3400,
           .toHz = 2600,
           .attack = 0.0003f,
           .release = 0.004f,
           .decay = 300});
    s.Add({.wave = Wave::Noise,
           .start = t,
           .length = 0.006f,
           .gain = 0.5f,
           .attack = 0.0002f,
           .release = 0.004f,
           .lowpassHz = 7000,
           .seed = static_cast<std::uint32_t>(400 + k)});
  }
  // Pad to exactly the tick period so the loop keeps time.
  s.Add({.wave = Wave::Sine, .start = kLength - 0.001f, .length = 0.001f, .gain = 0});
}

void Pedalling(Synth& s) {  // chain over the sprockets and a push on each pedal, two per second
  s.Add({.wave = Wave::Noise,
         .length = 1.08f,
         .gain = 0.5f,
         .attack = 0,
         .release = 0,
         .lowpassHz = 1800,
         .seed = 501});
  for (int k = 0; k < 2; ++k) {
    const float t = 0.5f * static_cast<float>(k);
    s.Add({.wave = Wave::Sine,
           .start = t,
           .length = 0.32f,
           .fromHz = 95,
           .toHz = 70,
           .gain = 0.8f,
           .attack = 0.06f,
           .release = 0.18f});
    s.Add({.wave = Wave::Noise,
           .start = t + 0.05f,
           .length = 0.25f,
           .gain = 0.5f,
           .attack = 0.05f,
           .release = 0.15f,
           .lowpassHz = 700,
           .seed = static_cast<std::uint32_t>(510 + k)});
  }
  for (int k = 0; k < 24; ++k) {  // chain links over the teeth
    s.Add({.wave = Wave::Triangle,
           .start = Scatter(k) * 1.0f,
           .length = 0.01f,
           .fromHz = 1900,
           .toHz = 1500,
           .gain = 0.25f,
           .attack = 0.0005f,
           .release = 0.006f,
           .decay = 150});
  }
  s.MakeLoop(kCrossfade);
}

void Brake(Synth& s) {  // pads scraping the rim with a faint squeal riding on top
  s.Add({.wave = Wave::Noise,
         .length = 1.1f,
         .gain = 1,
         .attack = 0,
         .release = 0,
         .lowpassHz = 2800,
         .seed = 601});
  s.Add({.wave = Wave::Sine,
         .length = 1.1f,
         .fromHz = 2150,
         .toHz = 2150,
         .gain = 0.18f,
         .attack = 0,
         .release = 0,
         .vibratoHz = 6,
         .vibratoDepth = 0.01f});
  s.MakeLoop(kCrossfade);
}

void Wind(Synth& s) {  // air past the ears: deep noise that swells and eases
  s.Add({.wave = Wave::Noise,
         .length = 1.1f,
         .gain = 1,
         .attack = 0,
         .release = 0,
         .lowpassHz = 300,
         .seed = 701});
  s.Add({.wave = Wave::Noise,
         .start = 0.2f,
         .length = 0.7f,
         .gain = 0.6f,
         .attack = 0.3f,
         .release = 0.35f,
         .lowpassHz = 600,
         .seed = 702});
  s.Add({.wave = Wave::Noise,
         .start = 0.8f,
         .length = 2.2f,
         .gain = 0.5f,
         .attack = 0.4f,
         .release = 0.6f,
         .lowpassHz = 450,
         .seed = 703});
  s.MakeLoop(0.4f);
}

void Landing(Synth& s) {  // tyres and frame meeting the ground: a deep thump and a short rattle
  s.Add({.wave = Wave::Sine,
         .length = 0.35f,
         .fromHz = 110,
         .toHz = 38,
         .attack = 0.002f,
         .release = 0.1f,
         .decay = 9});
  s.Add({.wave = Wave::Noise,
         .length = 0.09f,
         .gain = 0.8f,
         .attack = 0.001f,
         .release = 0.06f,
         .lowpassHz = 1200,
         .seed = 801});
  for (int k = 0; k < 5; ++k) {
    s.Add({.wave = Wave::Noise,
           .start = 0.03f + 0.025f * static_cast<float>(k),
           .length = 0.01f,
           .gain = 0.35f,
           .attack = 0.0005f,
           .release = 0.007f,
           .lowpassHz = 5000,
           .seed = static_cast<std::uint32_t>(810 + k)});
  }
}

}  // namespace

void AddRidingRecipes(std::map<std::string, std::function<void(Synth&)>>& recipes) {
  recipes.emplace("tyre_road", TyreRoad);
  recipes.emplace("tyre_dirt", TyreDirt);
  recipes.emplace("freewheel", Freewheel);
  recipes.emplace("pedalling", Pedalling);
  recipes.emplace("brake", Brake);
  recipes.emplace("wind", Wind);
  recipes.emplace("landing", Landing);
}

}  // namespace spokes::clipgen
