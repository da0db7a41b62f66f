/*
 * Splits one script text into two streams: pause, resume and reset become timed actions, and every
 * other step is handed on to the ride script's parser. "0:forward;12:pause;14:resume" gives the
 * buttons "0:forward" and actions at 12 and 14. Errors in button steps are therefore reported by
 * that parser.
 */
#include "gameplay/SessionScript.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace spokes {

namespace {
std::optional<double> ParseTime(std::string_view text) {
  double t = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), t);
  // from_chars also accepts "inf" and "nan", hence the finite test.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(t) || t < 0)
    return std::nullopt;
  return t;
}
}  // namespace

std::optional<SessionScript> SessionScript::Parse(const std::string& text, std::string& error) {
  SessionScript script;
  std::string buttons;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    const std::string step = text.substr(start, end - start);
    start = end + 1;
    const size_t colon = step.find(':');
    const std::string word = colon == std::string::npos ? "" : step.substr(colon + 1);
    std::optional<Action> action;
    if (word == "pause") action = Action::Pause;
    if (word == "resume") action = Action::Resume;
    if (word == "reset") action = Action::Reset;
    if (!action) {
      if (!step.empty()) buttons += (buttons.empty() ? "" : ";") + step;
      continue;
    }
    auto t = ParseTime(std::string_view(step).substr(0, colon));
    if (!t) {
      error = "step '" + step + "': the time must be a number of seconds, 0 or more";
      return std::nullopt;
    }
    // Equal times are allowed and keep their written order; the player relies on this order to
    // walk the list once.
    if (!script.actions.empty() && *t < script.actions.back().time) {
      error = "step '" + step + "': its time comes before the step before it";
      return std::nullopt;
    }
    script.actions.push_back({*t, *action});
  }
  // A script of actions alone still needs a valid button script, so one that presses nothing is
  // used.
  auto parsed = RideScript::Parse(buttons.empty() ? "0:none" : buttons, error);
  if (!parsed) return std::nullopt;
  script.buttons = std::move(*parsed);
  return script;
}

}  // namespace spokes
