#pragma once
// The rules of a ride that depend on numbers alone: weather by level, the time limit, the unlock
// rule, the end panels' labels, the timer's text, what Next does and the names of the modes.
// Plain functions, so each is tested by a table of cases.
#include <optional>
#include <string>
#include <string_view>

#include "core/GameMode.h"

namespace spokes::GameRules {

inline constexpr int kStuntLevels = 25;        // stunt levels 0..24
inline constexpr int kOffroadLevels = 15;      // off-road levels 1..15, in both off-road modes
inline constexpr int kOffroadTimeLimit = 300;  // seconds, whatever the level says

bool IsOffroad(int mode);  // Offroad or OffroadRacing

// The weather of an off-road level: exactly one of these is switched on.
enum class Weather { Dust, RainAndWind, Snow };
Weather WeatherFor(int levelNumber);

// The time limit of a ride in `mode` whose level says `levelTime`.
int TimeLimit(int mode, int levelTime);

// The unlock value to store after completing `level` with the stored value `unlockValue`, or
// none when it stays. `levelCount` is the length of the stunt level list (the bound in every
// mode). Free stores nothing.
std::optional<int> RaisedUnlockValue(int mode, int unlockValue, int level, int levelCount);

// The labels of the completion and failure panels; none in Free (the panels keep theirs).
std::optional<std::string> CompletionLabel(int mode, int level);
std::optional<std::string> FailureLabel(int mode, int level);

// What the failure panel says for a reason; none for the hazards (the panel keeps its text).
std::optional<std::string> FailureText(int reason);

// The timer's first text (unpadded seconds: 300 s is "5 : 0") and every later one (padded:
// "5 : 00", "1 : 01").
std::string FirstTimerText(int timeLeft, std::string_view colon);
std::string TimerText(int timeLeft, std::string_view colon);

// What the Next button does from `level` of `mode`.
struct NextStep {
  enum class Action { LoadGamePlay, LoadMainMenu, ClickOnly, Nothing };
  Action action = Action::Nothing;
  int level = 0;  // the new current level, for LoadGamePlay
};
NextStep NextFor(int mode, int level);

// The mode's prefix in progression events ("Stunts_"); empty for a value that is no mode.
std::string AnalyticsModeName(int mode);

// "Free", "Stunts", "Offroad", "OffroadRacing"; parsing also takes the number 0..3.
std::string ModeName(GameMode mode);
std::optional<GameMode> ParseMode(std::string_view text);

}  // namespace spokes::GameRules
