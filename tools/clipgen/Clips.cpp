/*
 * Turns an effect's name into samples. A single map, built on first use, ties each name to a
 * recipe that adds notes to an empty Synth; the riding recipes join the same map. MakeEffect looks
 * the recipe up, runs it and then levels the sum, so gains inside a recipe only set the balance
 * between its notes. The countdown words are kept apart from that map, with their own names,
 * spoken text and fallback beeps.
 */
#include "tools/clipgen/Clips.h"

#include <algorithm>
#include <functional>
#include <map>

#include "tools/clipgen/RidingClips.h"
#include "tools/clipgen/Synth.h"

namespace spokes::clipgen {
namespace {

constexpr float kPeak = 0.8f;  // every effect is levelled to the same peak

// Semitone pitches used by the jingles.
constexpr float kC5 = 523.25f, kE5 = 659.25f, kG5 = 783.99f, kB5 = 987.77f, kC6 = 1046.5f,
                kE6 = 1318.5f, kG4 = 392.f, kFs4 = 369.99f, kF4 = 349.23f, kE4 = 329.63f;

void Click(Synth& s) {
  // The decay does most of the fading: after 0.04 s the level is down to exp(-3.6), about 3
  // percent, so the click has no audible tail.
  s.Add({.wave = Wave::Sine,
         .length = 0.04f,
         .fromHz = 2200,
         .toHz = 1200,
         .attack = 0.001f,
         .release = 0.01f,
         .decay = 90});
  s.Add({.wave = Wave::Noise,
         .length = 0.015f,
         .gain = 0.4f,
         .attack = 0.0005f,
         .release = 0.01f,
         .lowpassHz = 6000,
         .seed = 7});
}

void Purchase(Synth& s) {  // a register's "cha-ching"
  s.Add({.wave = Wave::Noise,
         .length = 0.08f,
         .gain = 0.5f,
         .release = 0.05f,
         .decay = 30,
         .lowpassHz = 8000,
         .seed = 11});
  s.Add({.wave = Wave::Square,
         .start = 0.08f,
         .length = 0.09f,
         .fromHz = kE6,
         .toHz = kE6,
         .gain = 0.35f,
         .release = 0.03f});
  // The bell pair enters at 0.16 s, while the square note is still fading out until 0.17 s, which
  // leaves no hole between the two.
  s.Add({.wave = Wave::Triangle,
         .start = 0.16f,
         .length = 0.45f,
         .fromHz = kB5 * 2,
         .toHz = kB5 * 2,
         .gain = 0.7f,
         .decay = 6});
  s.Add({.wave = Wave::Sine,
         .start = 0.16f,
         .length = 0.45f,
         .fromHz = kE6 * 2,
         .toHz = kE6 * 2,
         .gain = 0.3f,
         .decay = 8});
}

void Coin(Synth& s) {
  s.Add({.wave = Wave::Square,
         .length = 0.07f,
         .fromHz = kB5,
         .toHz = kB5,
         .gain = 0.5f,
         .release = 0.005f});
  // Starts exactly where the first note ends; that note's 5 ms release keeps the jump in pitch
  // from clicking.
  s.Add({.wave = Wave::Square,
         .start = 0.07f,
         .length = 0.35f,
         .fromHz = kE6,
         .toHz = kE6,
         .gain = 0.5f,
         .release = 0.1f,
         .decay = 7});
}

void Checkpoint(Synth& s) {
  const float notes[] = {kC5, kE5, kG5};
  // Notes start every 0.11 s but last 0.12 s, so neighbours overlap by 10 ms. The last one starts
  // at 0.22 s and rings until 0.62 s.
  for (int i = 0; i < 3; ++i) {
    s.Add({.wave = Wave::Triangle,
           .start = 0.11f * i,
           .length = i == 2 ? 0.4f : 0.12f,
           .fromHz = notes[i],
           .toHz = notes[i],
           .release = 0.04f,
           .decay = i == 2 ? 5.f : 0.f});
  }
}

void Hit(Synth& s) {  // a heavy thud
  s.Add({.wave = Wave::Sine,
         .length = 0.3f,
         .fromHz = 160,
         .toHz = 45,
         .attack = 0.002f,
         .release = 0.08f,
         .decay = 10});
  // The short noise burst gives the impact its edge, and the falling sine carries on after it.
  s.Add({.wave = Wave::Noise,
         .length = 0.06f,
         .gain = 0.6f,
         .attack = 0.001f,
         .release = 0.04f,
         .lowpassHz = 2500,
         .seed = 23});
}

void Shout(Synth& s) {  // a rider's short "hey!"
  s.Add({.wave = Wave::Saw,
         .length = 0.35f,
         .fromHz = 260,
         .toHz = 210,
         .attack = 0.02f,
         .release = 0.12f,
         .vibratoHz = 7,
         .vibratoDepth = 0.02f,
         .lowpassHz = 1400});
  s.Add({.wave = Wave::Noise,
         .length = 0.05f,
         .gain = 0.3f,
         .attack = 0.005f,
         .release = 0.04f,
         .lowpassHz = 3000,
         .seed = 5});
}

void Scream(Synth& s) {  // a cheering crowd as the bicycle passes
  s.Add({.wave = Wave::Noise,
         .length = 1.6f,
         .gain = 0.6f,
         .attack = 0.4f,
         .release = 0.6f,
         .lowpassHz = 1800,
         .seed = 31});
  const float voices[] = {620, 700, 810, 930};
  // Each voice starts 0.05 s after the one before, wobbles at its own rate from 5 to 8 Hz and
  // climbs 15 percent, 620 Hz ending at 713. The differences keep the four from merging into one
  // tone. The last voice ends at 1.45 s, inside the 1.6 s of noise.
  for (int i = 0; i < 4; ++i) {
    s.Add({.wave = Wave::Saw,
           .start = 0.05f * i,
           .length = 1.3f,
           .fromHz = voices[i],
           .toHz = voices[i] * 1.15f,
           .gain = 0.15f,
           .attack = 0.3f,
           .release = 0.5f,
           .vibratoHz = 5.f + i,
           .vibratoDepth = 0.03f,
           .lowpassHz = 2500});
  }
}

void LevelComplete(Synth& s) {  // a rising fanfare that holds its last chord
  const float notes[] = {kC5, kE5, kG5, kC6};
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    s.Add({.wave = Wave::Square,
           .start = 0.14f * i,
           .length = last ? 0.9f : 0.14f,
           .fromHz = notes[i],
           .toHz = notes[i],
           .gain = 0.35f,
           .release = last ? 0.4f : 0.02f,
           .lowpassHz = 3500});
    // Doubles the melody one octave lower, since halving a frequency drops it by an octave.
    s.Add({.wave = Wave::Triangle,
           .start = 0.14f * i,
           .length = last ? 0.9f : 0.14f,
           .fromHz = notes[i] / 2,
           .toHz = notes[i] / 2,
           .gain = 0.5f,
           .release = last ? 0.4f : 0.02f});
  }
  // This note and the next join the held C6 to complete the C major chord. Their 0.42 s start is
  // the last melody note's 3 * 0.14 s, and the lengths match too, so a change to the step or the
  // hold must be made here as well.
  s.Add({.wave = Wave::Triangle,
         .start = 0.42f,
         .length = 0.9f,
         .fromHz = kE5,
         .toHz = kE5,
         .gain = 0.3f,
         .release = 0.4f});
  s.Add({.wave = Wave::Triangle,
         .start = 0.42f,
         .length = 0.9f,
         .fromHz = kG5,
         .toHz = kG5,
         .gain = 0.3f,
         .release = 0.4f});
}

void Lose(Synth& s) {  // a falling "wah wah wah wahhh"
  const float notes[] = {kG4, kFs4, kF4, kE4};
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    // A step of 0.32 s with notes of 0.3 s leaves a 20 ms gap between the first three and their
    // successors. Only the last slides, from about 330 down to 310 Hz, and wobbles: a vibratoHz of
    // 0 makes the synth skip vibrato whatever the depth.
    s.Add({.wave = Wave::Saw,
           .start = 0.32f * i,
           .length = last ? 1.0f : 0.3f,
           .fromHz = notes[i],
           .toHz = last ? notes[i] * 0.94f : notes[i],
           .attack = 0.03f,
           .release = last ? 0.5f : 0.08f,
           .vibratoHz = last ? 6.f : 0.f,
           .vibratoDepth = 0.015f,
           .lowpassHz = 1200});
  }
}

void Typing(Synth& s) {  // keystrokes at an uneven pace, spaces a little longer
  const float gaps[] = {0.11f, 0.09f, 0.14f, 0.1f,  0.22f, 0.08f, 0.12f,
                        0.1f,  0.13f, 0.24f, 0.09f, 0.11f, 0.1f,  0.15f};
  float t = 0;
  std::uint32_t seed = 100;
  for (float gap : gaps) {
    // A new seed for each key gives each burst different noise; with one seed all keystrokes would
    // share the same samples.
    s.Add({.wave = Wave::Noise,
           .start = t,
           .length = 0.025f,
           .gain = 0.8f,
           .attack = 0.0005f,
           .release = 0.015f,
           .decay = 60,
           .lowpassHz = 4000,
           .seed = seed++});
    s.Add({.wave = Wave::Sine,
           .start = t,
           .length = 0.02f,
           .fromHz = 900,
           .toHz = 500,
           .gain = 0.3f,
           .attack = 0.0005f,
           .release = 0.01f});
    // The gap is added after its key, so the final 0.15 has no effect: the last key starts at 1.63
    // s and the sound ends with it at about 1.655 s.
    t += gap;
  }
}

void Nooo(Synth& s) {  // a long despairing "nooo", falling in pitch
  s.Add({.wave = Wave::Saw,
         .length = 1.3f,
         .fromHz = 330,
         .toHz = 150,
         .attack = 0.05f,
         .release = 0.4f,
         .vibratoHz = 5.5f,
         .vibratoDepth = 0.025f,
         .lowpassHz = 900});
  // Glide and vibrato equal those of the saw above, so both waves advance in step and the sine
  // strengthens the saw's fundamental. Changing only one of them would make the two drift apart
  // and beat.
  s.Add({.wave = Wave::Sine,
         .length = 1.3f,
         .fromHz = 330,
         .toHz = 150,
         .gain = 0.5f,
         .attack = 0.05f,
         .release = 0.4f,
         .vibratoHz = 5.5f,
         .vibratoDepth = 0.025f});
}

const std::map<std::string, std::function<void(Synth&)>>& Recipes() {
  static const std::map<std::string, std::function<void(Synth&)>> recipes = [] {
    std::map<std::string, std::function<void(Synth&)>> r = {
        {"click", Click},   {"purchase", Purchase},
        {"coin", Coin},     {"checkpoint", Checkpoint},
        {"hit", Hit},       {"shout", Shout},
        {"scream", Scream}, {"level_complete", LevelComplete},
        {"lose", Lose},     {"typing", Typing},
        {"nooo", Nooo}};
    // Adds with emplace, which leaves existing keys alone, so on a name clash the recipe listed
    // above would win.
    AddRidingRecipes(r);
    return r;
  }();
  return recipes;
}

}  // namespace

// Names come out in alphabetical order, because they are read from a sorted map. The list is built
// once, and the reference stays valid while the program runs.
const std::vector<std::string>& EffectNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& [name, recipe] : Recipes()) n.push_back(name);
    return n;
  }();
  return names;
}

const std::vector<std::string>& CountdownNames() {
  static const std::vector<std::string> names = {"three", "two", "one", "go"};
  return names;
}

// Only "go" changes, to "go!"; other names are spoken as they are, without a check that they
// belong to the countdown.
std::string CountdownText(const std::string& name) {
  return name == "go" ? "go!" : name;
}

SoundData MakeEffect(const std::string& name) {
  Synth synth;
  auto it = Recipes().find(name);
  // Returns before any note is added: no samples, but the synth's default sample rate and single
  // channel are set.
  if (it == Recipes().end()) return synth.sound();
  it->second(synth);
  synth.Normalize(kPeak);
  return synth.sound();
}

// Accepts any name: "go" gives 0.6 s at 880 Hz, an octave above the 0.25 s at 440 Hz that
// everything else gets.
SoundData MakeCountdownTone(const std::string& name) {
  Synth synth;
  const bool go = name == "go";
  synth.Add({.wave = Wave::Sine,
             .length = go ? 0.6f : 0.25f,
             .fromHz = go ? 880.f : 440.f,
             .toHz = go ? 880.f : 440.f,
             .release = 0.05f});
  synth.Normalize(kPeak);
  return synth.sound();
}

}  // namespace spokes::clipgen
