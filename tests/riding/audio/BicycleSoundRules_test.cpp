/*
 * Checks the sound rules as plain functions from values to values: a riding state becomes a volume
 * and pitch for six loops, and a landing speed becomes the volume of a thud. The state table
 * compares which loops are heard, while the later tests check how loud and how high they are.
 */
#include "riding/audio/BicycleSoundRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace spokes {
namespace {

// Which loops sound (volume above 0) in a state, as letters: r road, d dirt, f freewheel,
// p pedalling, b brake, w wind.
std::string Sounding(const RideSoundMix& m) {
  // Letters are added in this fixed order, so the expected strings in the table must follow it:
  // "dpw" can match, "pdw" cannot.
  std::string s;
  if (m.road.volume > 0) s += 'r';
  if (m.dirt.volume > 0) s += 'd';
  if (m.freewheel.volume > 0) s += 'f';
  if (m.pedalling.volume > 0) s += 'p';
  if (m.brake.volume > 0) s += 'b';
  if (m.wind.volume > 0) s += 'w';
  return s;
}

TEST(BicycleSoundRules, EachStateSoundsLikeABicycleDoingThat) {
  struct Case {
    const char* what;
    RideSoundState state;
    const char* sounding;
  };
  // Each state gives the speed, the signed forward speed, whether the bicycle is on the ground,
  // whether that ground is dirt, and the pedal input, negative for back.
  const Case cases[] = {
      {"standing still", {0, 0, true, false, 0}, ""},
      {"standing still pressing forward (pedals push, nothing rolls yet)",
       {0, 0, true, false, 1},
       "p"},
      {"creeping below the still speed", {0.2f, 0.2f, true, false, 0}, ""},
      {"coasting slowly on the road", {3, 3, true, false, 0}, "rf"},
      {"pedalling on the road", {3, 3, true, false, 1}, "rp"},
      {"pedalling fast on dirt", {10, 10, true, true, 1}, "dpw"},
      {"braking while rolling forward", {3.5f, 3.5f, true, false, -1}, "rfb"},
      {"pressing back while rolling backward: reversing, no brake", {2, -2, true, false, -1}, "rf"},
      {"flying fast: no tyres, no brake, the hub ticks", {12, 12, false, false, -1}, "fw"},
      {"pedalling in the air turns nothing", {3, 3, false, false, 1}, "f"},
      {"a speed that is not a number is silence", {NAN, NAN, true, false, 0}, ""},
  };
  const RideSoundTuning tuning;
  for (const Case& c : cases) {
    EXPECT_EQ(Sounding(MixRideSounds(c.state, tuning)), c.sounding) << c.what;
  }
}

TEST(BicycleSoundRules, TyresAndWindGrowLouderAndHigherWithSpeed) {
  const RideSoundTuning tuning;
  // Starting from zero makes the first speed, 1 m/s, already need an audible tyre with a positive
  // pitch.
  float lastTyre = 0, lastWind = 0, lastPitch = 0;
  for (float speed : {1.f, 4.f, 8.f, 12.f}) {
    const RideSoundMix m = MixRideSounds({speed, speed, true, false, 0}, tuning);
    EXPECT_GT(m.road.volume, lastTyre) << speed;
    EXPECT_GT(m.road.pitch, lastPitch) << speed;
    // Wind may stay equal because it is silent at low speed: the table above has none at 3 m/s but
    // some at 10.
    EXPECT_GE(m.wind.volume, lastWind) << speed;
    EXPECT_LE(m.road.volume, tuning.tyreVolume);
    lastTyre = m.road.volume;
    lastPitch = m.road.pitch;
    lastWind = m.wind.volume;
  }
  EXPECT_FLOAT_EQ(MixRideSounds({30, 30, true, false, 0}, tuning).wind.volume, tuning.windVolume)
      << "full wind from its full speed on";
  // The ticking follows the wheel: twice the speed, twice the tick rate, within its limits.
  EXPECT_FLOAT_EQ(MixRideSounds({5, 5, true, false, 0}, tuning).freewheel.pitch, 1.f);
  EXPECT_FLOAT_EQ(MixRideSounds({10, 10, true, false, 0}, tuning).freewheel.pitch, 2.f);
  // In proportion, 40 m/s would give a pitch of 8; the upper limit holds it at 2.5.
  EXPECT_FLOAT_EQ(MixRideSounds({40, 40, true, false, 0}, tuning).freewheel.pitch, 2.5f);
}

TEST(BicycleSoundRules, LandingsAreAsLoudAsTheyWereHard) {
  const RideSoundTuning tuning;  // audible from 1.5 m/s, full at 7 m/s
  EXPECT_EQ(LandingVolume(1.f, tuning), 0.f) << "a soft touch-down makes no thud";
  // The volume is the speed divided by the full speed, not stretched from the threshold, so it
  // jumps from 0 to about 0.21 here.
  EXPECT_FLOAT_EQ(LandingVolume(1.5f, tuning), 1.5f / 7);
  EXPECT_FLOAT_EQ(LandingVolume(3.5f, tuning), 0.5f);
  EXPECT_FLOAT_EQ(LandingVolume(7.f, tuning), 1.f);
  EXPECT_FLOAT_EQ(LandingVolume(20.f, tuning), 1.f);
  EXPECT_EQ(LandingVolume(NAN, tuning), 0.f);
  RideSoundTuning sensitive;
  sensitive.landingMinSpeed = 0.5f;
  // 0.5 / 7 is only about 0.07, so the floor of 0.2 decides the volume.
  EXPECT_FLOAT_EQ(LandingVolume(0.5f, sensitive), 0.2f) << "the softest thud is still heard";
}

}  // namespace
}  // namespace spokes
