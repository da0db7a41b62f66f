/*
 * Turns a text of timed steps into key, controller and button events for a running game. Parse
 * builds the step list and stops at the first bad step. UnknownElements compares the tapped names
 * with those ElementNames gathers from the content's JSON, so a misspelt tap can be refused before
 * the run. Apply then plays the list, called before each frame with a run time that does not go
 * back: next_ marks the first step still to come and held_ holds what is down until its release.
 * As next_ just moves forward, one script object plays once.
 */
#include "app/InputScript.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"

namespace spokes {

namespace {

constexpr int kScriptController = 90;  // the id the script's controller is plugged in as

// Tries the named table, then a single letter or digit, then F1 to F12. Table names must match in
// case ("return" gives none), while letters may be written either way.
std::optional<KeyCode> KeyByName(const std::string& name) {
  static const std::map<std::string, KeyCode> named = {{"Return", KeyCode::Return},
                                                       {"Enter", KeyCode::Return},
                                                       {"Escape", KeyCode::Escape},
                                                       {"Esc", KeyCode::Escape},
                                                       {"Tab", KeyCode::Tab},
                                                       {"Space", KeyCode::Space},
                                                       {"Backspace", KeyCode::Backspace},
                                                       {"Up", KeyCode::UpArrow},
                                                       {"Down", KeyCode::DownArrow},
                                                       {"Left", KeyCode::LeftArrow},
                                                       {"Right", KeyCode::RightArrow}};
  if (auto it = named.find(name); it != named.end()) return it->second;
  if (name.size() == 1) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    // The cast relies on KeyCode giving letters and digits their lowercase ASCII values, which is
    // why the character is lowered first.
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(c);
    if (c >= '0' && c <= '9') return static_cast<KeyCode>(c);
  }
  if (name.size() >= 2 && name[0] == 'F') {
    const int n = std::atoi(name.c_str() + 1);
    // Writing the number back refuses spellings atoi would let through, such as "F01" or "F1x",
    // which both read as 1. "F5" becomes F1 + 4.
    if (n >= 1 && n <= 12 && name == "F" + std::to_string(n))
      return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
  }
  return std::nullopt;
}

std::optional<ControllerButton> PadByName(const std::string& name) {
  static const std::map<std::string, ControllerButton> named = {
      {"A", ControllerButton::A},
      {"B", ControllerButton::B},
      {"X", ControllerButton::X},
      {"Y", ControllerButton::Y},
      {"Start", ControllerButton::Start},
      {"Back", ControllerButton::Back},
      {"DpadUp", ControllerButton::DpadUp},
      {"DpadDown", ControllerButton::DpadDown},
      {"DpadLeft", ControllerButton::DpadLeft},
      {"DpadRight", ControllerButton::DpadRight}};
  if (auto it = named.find(name); it != named.end()) return it->second;
  return std::nullopt;
}

// Walks an object tree and gathers the name of each object, whether or not it is a button, so a
// known name can still fail when tapped. An object without a name still has its children visited.
// The depth limit keeps deeply nested content from exhausting the stack.
void CollectNames(const nlohmann::json& objects, std::set<std::string>& out, int depth) {
  if (!objects.is_array() || depth > 64) return;
  for (const auto& o : objects) {
    if (!o.is_object()) continue;
    if (auto n = o.find("name"); n != o.end() && n->is_string()) out.insert(n->get<std::string>());
    if (auto c = o.find("children"); c != o.end()) CollectNames(*c, out, depth + 1);
  }
}

// The shown button of that name, or nullptr.
Button* ShownButton(const std::string& name) {
  // The first match in scene, root and component order wins, so a second button of the same name
  // is not reached.
  for (Scene* scene : Engine::Current().loadedScenes())
    for (GameObject* root : scene->GetRootGameObjects())
      for (Button* b : root->GetComponentsInChildren<Button>())
        if (b->gameObject()->name == name) return b;
  return nullptr;
}

}  // namespace

namespace {

// A number of seconds written in a step: a finite number, at least `least` (exclusive when
// `above`); none when the word is not one.
std::optional<double> Seconds(const std::string& word, double least, bool above) {
  char* end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  // The whole word must be a number: "1.5s" stops at the 's' and is refused. strtod also accepts
  // "inf" and "nan", which isfinite turns away.
  if (end == word.c_str() || *end != '\0' || !std::isfinite(value)) return std::nullopt;
  if (above ? value <= least : value < least) return std::nullopt;
  return value;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& error) {
  InputScript script;
  // Comments go first, so that a ';' inside one separates nothing.
  std::string normal;
  std::istringstream lines(text);
  for (std::string lineText; std::getline(lines, lineText);) {
    if (auto hash = lineText.find('#'); hash != std::string::npos) lineText.resize(hash);
    normal += lineText + '\n';
  }
  std::replace(normal.begin(), normal.end(), ';', '\n');
  std::istringstream steps(normal);
  std::string lineText;
  // Counts the pieces left after ';' has become a line break, blank ones included. With "1 key A;
  // 2 key B" on the first line, the next line of the text is step 3.
  int line = 0;
  while (std::getline(steps, lineText)) {
    ++line;
    std::istringstream words(lineText);
    std::vector<std::string> word;
    for (std::string w; words >> w;) word.push_back(w);
    if (word.empty()) continue;
    const std::string where = "step " + std::to_string(line) + ": ";
    const auto time = Seconds(word[0], 0, false);
    if (!time) {
      error = where + "'" + word[0] + "' is not a time in seconds";
      return std::nullopt;
    }
    // Equal times are allowed and keep their written order. Apply depends on this ordering,
    // because it stops at the first step that is not yet due.
    if (!script.steps.empty() && *time < script.steps.back().time) {
      error = where + "the steps must be in time order";
      return std::nullopt;
    }
    InputStep step;
    step.time = *time;
    step.line = line;
    // "hold KEY SECONDS" and "hold pad BUTTON SECONDS" are a key or pad step with a length.
    const bool hold = word.size() > 1 && word[1] == "hold";
    if (hold) {
      const bool pad = word.size() > 2 && word[2] == "pad";
      // Rewrites a hold into the shape of a plain step with its length last: "4 hold Up 6" becomes
      // "4 key Up 6", and "4 hold pad A 2" becomes "4 pad A 2". The size check has to follow
      // before word[3] is read.
      word.erase(word.begin() + 1, word.begin() + (pad ? 3 : 2));
      word.insert(word.begin() + 1, pad ? "pad" : "key");
      if (word.size() < 4) {
        error = where + "a hold needs a name and seconds, e.g. '" + word[0] + " hold Up 5'";
        return std::nullopt;
      }
      const auto seconds = Seconds(word[3], 0, true);
      if (!seconds) {
        error = where + "'" + word[3] + "' is not a number of seconds above 0";
        return std::nullopt;
      }
      step.hold = *seconds;
      // With the length taken out, three words remain and the checks below serve holds too: "4
      // hold Up 6 x" is still refused for its 'x'.
      word.erase(word.begin() + 3);
    }
    if (word.size() < 3) {
      error = where + "needs a kind and a name, e.g. '" + word[0] + " key Return'";
      return std::nullopt;
    }
    // Words split at white space, so an element or note name is a single word; "tap Play Now" is
    // refused at "Now".
    if (word.size() > 3) {
      error = where + "unexpected '" + word[3] + "' after the step";
      return std::nullopt;
    }
    const std::string& kind = word[1];
    const std::string& name = word[2];
    if (kind == "key") {
      auto key = KeyByName(name);
      if (!key) {
        error = where + "no key named '" + name + "'";
        return std::nullopt;
      }
      step.what = *key;
    } else if (kind == "pad") {
      auto button = PadByName(name);
      if (!button) {
        error = where + "no controller button named '" + name + "'";
        return std::nullopt;
      }
      step.what = *button;
    } else if (kind == "tap" || kind == "note") {
      step.what = name;
      // Taps and notes both store a string in `what`; this flag is all that tells them apart
      // later.
      step.note = kind == "note";
    } else {
      error = where + "'" + kind + "' is not key, pad, hold, tap or note";
      return std::nullopt;
    }
    script.steps.push_back(std::move(step));
  }
  return script;
}

// Lists each unknown name once, in the order the script first taps it. Notes are passed over,
// since their word is free text.
std::vector<std::string> InputScript::UnknownElements(const std::set<std::string>& known) const {
  std::vector<std::string> unknown;
  for (const InputStep& s : steps)
    if (auto name = std::get_if<std::string>(&s.what);
        name && !s.note && !known.count(*name) &&
        std::find(unknown.begin(), unknown.end(), *name) == unknown.end())
      unknown.push_back(*name);
  return unknown;
}

std::set<std::string> InputScript::ElementNames(const std::string& contentRoot) {
  std::set<std::string> names;
  namespace fs = std::filesystem;
  for (const char* folder : {"scenes", "resources/UI"}) {
    std::error_code ec;
    const fs::path dir = fs::path(contentRoot) / folder;
    if (!fs::is_directory(dir, ec)) continue;
    // The error code forms report a folder that cannot be read through ec, which ends the walk of
    // that folder instead of throwing.
    for (fs::recursive_directory_iterator it(dir, ec), end; it != end && !ec; it.increment(ec)) {
      if (it->path().extension() != ".json") continue;
      std::ifstream in(it->path());
      // With exceptions off, a malformed file yields a discarded value that is not an object, so
      // it adds no names and the other files are still read.
      const auto doc = nlohmann::json::parse(in, nullptr, false);
      if (doc.is_object())
        if (auto objects = doc.find("objects"); objects != doc.end())
          CollectNames(*objects, names, 0);
    }
  }
  return names;
}

void InputScript::Apply(double time) {
  InputState& input = Input::state();
  // Releases come before presses, so a key pressed again in this call goes up and then down,
  // rather than down twice. The predicate sends the release itself as it drops the entry.
  std::erase_if(held_, [&](const auto& h) {
    // "4 hold Up 6" is kept with 10 and comes up at the first call at or after 10 seconds. A plain
    // press is kept with 0, which has passed by the next call. The small margin absorbs rounding
    // in times summed or multiplied from frame lengths.
    if (h.second > time + 1e-9) return false;
    if (auto key = std::get_if<KeyCode>(&h.first))
      input.KeyUp(*key);
    else
      input.ControllerButtonUp(kScriptController, std::get<ControllerButton>(h.first));
    return true;
  });
  // Takes every step that is due, so after a slow frame from 1.0 to 1.5 the steps at 1.1 and 1.3
  // both happen now. A hold whose end has already passed still stays down for one frame, because
  // this call's releases are done.
  for (; next_ < steps.size() && steps[next_].time <= time + 1e-9; ++next_) {
    const InputStep& step = steps[next_];
    // A press without a hold comes up before the next frame.
    const double up = step.hold > 0 ? step.time + step.hold : 0;
    if (auto key = std::get_if<KeyCode>(&step.what)) {
      input.KeyDown(*key);
      held_.emplace_back(*key, up);
    } else if (auto button = std::get_if<ControllerButton>(&step.what)) {
      // Plugged in at the first pad step and not at the start, so a script of keys alone adds no
      // controller.
      if (input.GetJoystickNames().empty()) input.ControllerAdded(kScriptController, "script");
      input.ControllerButtonDown(kScriptController, *button);
      held_.emplace_back(*button, up);
    } else {
      const std::string& name = std::get<std::string>(step.what);
      // The endl flushes, so a program reading the output through a pipe sees the note at once.
      if (step.note) {
        (notes ? *notes : std::cout) << "note: " << name << std::endl;
        continue;
      }
      // Looked up only when the step is due, so an earlier tap in the same call can have changed
      // what is shown. A tap that fails is logged and not tried again, and the script goes on.
      Button* b = ShownButton(name);
      if (!b)
        Log::Error("input script step {}: no button '{}' is shown", step.line, name);
      else if (!b->IsInteractable())
        Log::Error("input script step {}: the button '{}' cannot be pressed now", step.line, name);
      else
        b->Click();
    }
  }
}

}  // namespace spokes
