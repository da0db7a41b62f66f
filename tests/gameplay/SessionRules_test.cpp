/*
 * Checks the rules of a session as tables of inputs and expected results: weather, time limits,
 * unlocking, panel labels, timer texts, the step after a level and mode names. Each test passes
 * plain numbers or strings straight to the rule functions and compares what comes back, so no
 * engine, scene or stored preference is set up and the order of the tests does not matter. Rows at
 * the edges of the ranges carry the most weight, because levels count from 0 in stunts but from 1
 * off road.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/GameRules.h"

using namespace spokes;
using namespace spokes::GameRules;

namespace {

// Plain ints rather than the enum, so the tables can also pass numbers that are no mode, such as 7
// or -1.
constexpr int kFree = 0, kStunts = 1, kOffroad = 2, kRacing = 3;

// Snow is the fallback: 0, -1, 16 and 1000 fall outside the dust and rain lists and still get a
// weather.
TEST(SessionRules, WeatherFollowsTheLevelNumber) {
  struct Case {
    int level;
    Weather weather;
  };
  const std::vector<Case> cases = {
      {1, Weather::Dust},         {5, Weather::Dust},        {9, Weather::Dust},
      {11, Weather::Dust},        {13, Weather::Dust},       {2, Weather::RainAndWind},
      {4, Weather::RainAndWind},  {7, Weather::RainAndWind}, {12, Weather::RainAndWind},
      {14, Weather::RainAndWind}, {0, Weather::Snow},        {3, Weather::Snow},
      {6, Weather::Snow},         {8, Weather::Snow},        {10, Weather::Snow},
      {15, Weather::Snow},        {16, Weather::Snow},       {-1, Weather::Snow},
      {1000, Weather::Snow},
  };
  for (const Case& c : cases) EXPECT_EQ(WeatherFor(c.level), c.weather) << "level " << c.level;
}

// In modes 2 and 3 the level's own limit is ignored, even when it is 0; the other two modes pass
// it through.
TEST(SessionRules, OffroadRidesGetFiveMinutesWhateverTheLevelSays) {
  EXPECT_EQ(TimeLimit(kOffroad, 90), 300);
  EXPECT_EQ(TimeLimit(kRacing, 0), 300);
  EXPECT_EQ(TimeLimit(kStunts, 90), 90);
  EXPECT_EQ(TimeLimit(kFree, 600), 600);
}

TEST(SessionRules, UnlockRuleInEveryMode) {
  struct Case {
    int mode, unlockValue, level;
    // Empty means nothing is to be stored, which differs from storing the old value again.
    std::optional<int> stored;
  };
  const std::vector<Case> cases = {
      {kStunts, 3, 3, 4},               // the newest open level raises the value
      {kStunts, 3, 1, std::nullopt},    // an older level does not
      {kStunts, 0, 0, 1},               // the first level opens the second
      {kStunts, 24, 24, 25},            // the last level reaches the list's length
      {kStunts, 25, 24, std::nullopt},  // never beyond the list's length
      {kOffroad, 1, 2, 2},              // off-road numbers start at 1: level 2 with U = 1
      {kOffroad, 1, 1, 2},              // ... and level 1 raises it too
      {kOffroad, 2, 1, std::nullopt},
      {kRacing, 5, 7, 6},
      {kRacing, 25, 15, std::nullopt},  // the stunt list's length bounds every mode
      {kRacing, 24, 30, 25},
      {kFree, 0, 0, std::nullopt},  // free ride stores nothing
      {7, 0, 0, std::nullopt},      // nor does a value that is no mode
  };
  // The value rises by one step at most: racing with U = 5 and level 7 gives 6, not 8.
  for (const Case& c : cases)
    EXPECT_EQ(RaisedUnlockValue(c.mode, c.unlockValue, c.level, 25), c.stored)
        << "mode " << c.mode << ", U " << c.unlockValue << ", level " << c.level;
}

TEST(SessionRules, EndPanelLabels) {
  struct Case {
    int mode, level;
    // Stunt labels add one to the level, so 24 reads 25, and only their failure form drops the
    // space.
    std::optional<std::string> complete, fail;
  };
  const std::vector<Case> cases = {
      {kStunts, 0, "LEVEL 1", "LEVEL1"},      {kStunts, 24, "LEVEL 25", "LEVEL25"},
      {kOffroad, 7, "LEVEL 7", "LEVEL 7"},    {kRacing, 15, "LEVEL 15", "LEVEL 15"},
      {kFree, 0, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompletionLabel(c.mode, c.level), c.complete) << c.mode << "/" << c.level;
    EXPECT_EQ(FailureLabel(c.mode, c.level), c.fail) << c.mode << "/" << c.level;
  }
  EXPECT_EQ(FailureText(0), std::nullopt);
  EXPECT_EQ(FailureText(1), "Time's Up");
  EXPECT_EQ(FailureText(2), "You Lose");
}

TEST(SessionRules, TimerText) {
  struct Case {
    int timeLeft;
    // The first text leaves the seconds unpadded and later ones use two digits: 61 s gives "1 :
    // 1", then "1 : 01".
    std::string first, later;
  };
  const std::vector<Case> cases = {
      {300, "5 : 0", "5 : 00"}, {299, "4 : 59", "4 : 59"},  {61, "1 : 1", "1 : 01"},
      {60, "1 : 0", "1 : 00"},  {59, "0 : 59", "0 : 59"},   {9, "0 : 9", "0 : 09"},
      {1, "0 : 1", "0 : 01"},   {605, "10 : 5", "10 : 05"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstTimerText(c.timeLeft, " : "), c.first);
    EXPECT_EQ(TimerText(c.timeLeft, " : "), c.later);
  }
}

TEST(SessionRules, NextGoesOnThenHomeThenOnlyClicks) {
  using A = NextStep::Action;
  struct Case {
    int mode, level;
    A action;
    // Compared only when the action is LoadGamePlay.
    int next;
  };
  // The last levels are 24 for stunts and 15 off road; they lead home, and one past them only
  // clicks.
  const std::vector<Case> cases = {
      {kStunts, 0, A::LoadGamePlay, 1},    {kStunts, 23, A::LoadGamePlay, 24},
      {kStunts, 24, A::LoadMainMenu, 24},  {kStunts, 25, A::ClickOnly, 25},
      {kOffroad, 1, A::LoadGamePlay, 2},   {kOffroad, 14, A::LoadGamePlay, 15},
      {kOffroad, 15, A::LoadMainMenu, 15}, {kRacing, 16, A::ClickOnly, 16},
      {kFree, 0, A::Nothing, 0},
  };
  for (const Case& c : cases) {
    const NextStep step = NextFor(c.mode, c.level);
    EXPECT_EQ(step.action, c.action) << c.mode << "/" << c.level;
    if (c.action == A::LoadGamePlay) {
      EXPECT_EQ(step.level, c.next);
    }
  }
}

TEST(SessionRules, ModeNames) {
  EXPECT_EQ(AnalyticsModeName(kRacing), "OffroadRacing_");
  EXPECT_EQ(AnalyticsModeName(kOffroad), "Offroad_");
  EXPECT_EQ(AnalyticsModeName(kFree), "Free_");
  EXPECT_EQ(AnalyticsModeName(kStunts), "Stunts_");
  EXPECT_EQ(AnalyticsModeName(4), "");
  EXPECT_EQ(AnalyticsModeName(-1), "");

  EXPECT_EQ(ParseMode("Free"), GameMode::Free);
  EXPECT_EQ(ParseMode("OffroadRacing"), GameMode::OffroadRacing);
  EXPECT_EQ(ParseMode("2"), GameMode::Offroad);
  // The whole string must match a name or a digit from 0 to 3, so spaces, suffixes and lower case
  // are refused.
  for (const char* bad : {"", "4", "-1", "1x", "stunts", " 1", "Offroad_"})
    EXPECT_EQ(ParseMode(bad), std::nullopt) << '"' << bad << '"';
}

}  // namespace
