/*
 * Turns plain numbers (mode, level, seconds left) into the decisions and texts of a ride. The
 * functions hold no state, so they may be called in any order. Modes arrive as raw integers and
 * are compared with the enum, so a number that is no mode falls through to a neutral answer: no
 * value, an empty string, or a step that does nothing. Stunt levels count from 0 and off-road
 * levels from 1, which is why labels and last levels differ between them.
 */
#include "gameplay/GameRules.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace spokes::GameRules {

namespace {
bool Is(int mode, GameMode m) {
  return mode == static_cast<int>(m);
}
}  // namespace

bool IsOffroad(int mode) {
  return Is(mode, GameMode::Offroad) || Is(mode, GameMode::OffroadRacing);
}

Weather WeatherFor(int levelNumber) {
  // Bit masks over the level number 0..14; every other number snows.
  constexpr unsigned kDust = 0x2A22, kRain = 0x5094;
  // The range check also protects the shift below, which is undefined for a negative or too large
  // count. Level 5 gives bit 0x20, which is set in kDust, so it is dusty; level 3 is in neither
  // mask and snows.
  if (levelNumber < 0 || levelNumber > 14) return Weather::Snow;
  const unsigned bit = 1u << levelNumber;
  if (kDust & bit) return Weather::Dust;
  if (kRain & bit) return Weather::RainAndWind;
  return Weather::Snow;
}

int TimeLimit(int mode, int levelTime) {
  return IsOffroad(mode) ? kOffroadTimeLimit : levelTime;
}

// The value rises by one at most, and only when the completed level has reached it. With 25
// levels, a stored 3 becomes 4 after level 3, stays after replaying level 2, and a stored 25 never
// rises.
std::optional<int> RaisedUnlockValue(int mode, int unlockValue, int level, int levelCount) {
  if (!Is(mode, GameMode::Stunts) && !IsOffroad(mode)) return std::nullopt;
  if (level >= unlockValue && unlockValue < levelCount) return unlockValue + 1;
  return std::nullopt;
}

std::optional<std::string> CompletionLabel(int mode, int level) {
  if (Is(mode, GameMode::Stunts)) return "LEVEL " + std::to_string(level + 1);
  if (IsOffroad(mode)) return "LEVEL " + std::to_string(level);
  return std::nullopt;
}

std::optional<std::string> FailureLabel(int mode, int level) {
  if (Is(mode, GameMode::Stunts)) return "LEVEL" + std::to_string(level + 1);
  if (IsOffroad(mode)) return "LEVEL " + std::to_string(level);
  return std::nullopt;
}

std::optional<std::string> FailureText(int reason) {
  if (reason == 1) return "Time's Up";
  if (reason == 2) return "You Lose";
  return std::nullopt;
}

std::string FirstTimerText(int timeLeft, std::string_view colon) {
  return std::to_string(timeLeft / 60) + std::string(colon) + std::to_string(timeLeft % 60);
}

std::string TimerText(int timeLeft, std::string_view colon) {
  char seconds[16];
  std::snprintf(seconds, sizeof seconds, "%02d", timeLeft % 60);
  return std::to_string(timeLeft / 60) + std::string(colon) + seconds;
}

NextStep NextFor(int mode, int level) {
  using A = NextStep::Action;
  int last = 0;
  if (Is(mode, GameMode::Stunts))
    last = kStuntLevels - 1;
  else if (IsOffroad(mode))
    last = kOffroadLevels;
  else
    return {A::Nothing, level};
  // In Stunts, level 23 leads to 24, level 24 is the last and leads to the menu, and 25 only
  // clicks.
  if (level < last) return {A::LoadGamePlay, level + 1};
  if (level == last) return {A::LoadMainMenu, level};
  return {A::ClickOnly, level};
}

std::string AnalyticsModeName(int mode) {
  if (mode < 0 || mode > 3) return {};
  return ModeName(static_cast<GameMode>(mode)) + "_";
}

std::string ModeName(GameMode mode) {
  switch (mode) {
    case GameMode::Free:
      return "Free";
    case GameMode::Stunts:
      return "Stunts";
    case GameMode::Offroad:
      return "Offroad";
    case GameMode::OffroadRacing:
      return "OffroadRacing";
  }
  return {};
}

std::optional<GameMode> ParseMode(std::string_view text) {
  constexpr std::array modes{GameMode::Free, GameMode::Stunts, GameMode::Offroad,
                             GameMode::OffroadRacing};
  for (GameMode m : modes)
    if (text == ModeName(m)) return m;
  int n = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The whole text must be consumed, so "2x" is refused, and the range test keeps the cast within
  // the four modes.
  if (error == std::errc() && end == text.data() + text.size() && n >= 0 && n <= 3)
    return static_cast<GameMode>(n);
  return std::nullopt;
}

}  // namespace spokes::GameRules
