/*
 * Turns script text into timed steps and looks up which buttons are held at a given time. Parse
 * cuts the text at ';', each entry at its first ':', and the button list at '+', and it gives up
 * at the first bad entry without returning a partial script. ButtonsAt depends on the increasing
 * times that Parse enforces.
 */
#include "riding/RideScript.h"

#include <cmath>
#include <cstdlib>

namespace spokes {
namespace {

// Shared by parsing and naming. Its order decides the printed order, so a script's "right+forward"
// is named "forward+right".
constexpr struct {
  const char* name;
  unsigned bit;
} kButtons[] = {{"forward", kRideForward},
                {"backward", kRideBackward},
                {"right", kRideRight},
                {"left", kRideLeft}};

std::string Trim(const std::string& s) {
  size_t begin = s.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  size_t end = s.find_last_not_of(" \t");
  return s.substr(begin, end - begin + 1);
}

// Returns at least one part, and keeps empty ones: "a;" gives "a" and "".
std::vector<std::string> Split(const std::string& s, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(separator, start);
    parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

bool ParseButtons(const std::string& text, unsigned& buttons, std::string& error) {
  buttons = 0;
  // Accepted only on its own; in "none+left" it is looked up as a button name and rejected.
  if (text == "none") return true;
  for (const std::string& part : Split(text, '+')) {
    std::string name = Trim(part);
    unsigned bit = 0;
    for (const auto& b : kButtons)
      if (name == b.name) bit = b.bit;
    // Empty names end here too, so "4:" and "4:forward+" are errors.
    if (bit == 0) {
      error = "unknown button '" + name + "' (use forward, backward, right, left or none)";
      return false;
    }
    buttons |= bit;
  }
  return true;
}

}  // namespace

std::optional<RideScript> RideScript::Parse(const std::string& text, std::string& error) {
  RideScript script;
  // Blank text is a valid script with no steps, under which nothing is ever held.
  if (Trim(text).empty()) return script;
  for (const std::string& rawEntry : Split(text, ';')) {
    const std::string entry = Trim(rawEntry);
    if (entry.empty()) continue;  // a trailing ';' is harmless
    const size_t colon = entry.find(':');
    if (colon == std::string::npos) {
      error = "script entry '" + entry + "' needs the form TIME:BUTTONS";
      return std::nullopt;
    }
    const std::string timeText = Trim(entry.substr(0, colon));
    char* end = nullptr;
    const double time = std::strtod(timeText.c_str(), &end);
    // The empty check is needed because strtod reads nothing from "" and leaves end on the
    // terminator, which would pass as time 0. The terminator check refuses "4s", and isfinite
    // refuses "inf" and "nan".
    if (timeText.empty() || *end != '\0' || !std::isfinite(time) || time < 0) {
      error = "script entry '" + entry + "': the time must be a number of seconds, 0 or more";
      return std::nullopt;
    }
    if (!script.steps_.empty() && time <= script.steps_.back().time) {
      error = "script entry '" + entry + "': times must increase from entry to entry";
      return std::nullopt;
    }
    RideScriptStep step{time, 0};
    if (!ParseButtons(Trim(entry.substr(colon + 1)), step.buttons, error)) {
      error = "script entry '" + entry + "': " + error;
      return std::nullopt;
    }
    script.steps_.push_back(step);
  }
  return script;
}

unsigned RideScript::ButtonsAt(double time) const {
  unsigned held = 0;
  for (const RideScriptStep& step : steps_) {
    // A step counts from its own time on: with "0:forward;4:right", 3.9 gives forward and 4 gives
    // right.
    if (step.time > time) break;
    held = step.buttons;
  }
  return held;
}

std::string RideButtonNames(unsigned buttons) {
  std::string names;
  for (const auto& b : kButtons) {
    if (!(buttons & b.bit)) continue;
    if (!names.empty()) names += '+';
    names += b.name;
  }
  return names.empty() ? "none" : names;
}

}  // namespace spokes
