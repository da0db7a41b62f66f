#pragma once
// The script of a headless or demonstration ride of the gameplay scene.
#include <optional>
#include <string>
#include <vector>

#include "riding/RideScript.h"

namespace spokes {

// A ride script with the session's extra words: "0:forward;12:pause;14:resume;20:reset".
// Times are seconds of real (unscaled) time since "GamePlay" opened, so a paused ride resumes.
struct SessionScript {
  enum class Action { Pause, Resume, Reset };
  struct Step {
    double time = 0;
    Action action = Action::Pause;
  };
  RideScript buttons;
  std::vector<Step> actions;  // in time order

  static std::optional<SessionScript> Parse(const std::string& text, std::string& error);
};

}  // namespace spokes
