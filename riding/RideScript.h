#pragma once
// A scripted ride: which of the four riding buttons are held from which game time on, written as
// "0:forward;4:forward+right;8:backward;12:none". Used by the ride report, tests and benchmarks.
#include <optional>
#include <string>
#include <vector>

namespace spokes {

enum RideButton : unsigned { kRideForward = 1, kRideBackward = 2, kRideRight = 4, kRideLeft = 8 };

struct RideScriptStep {
  double time = 0;       // game seconds
  unsigned buttons = 0;  // RideButton bits held from `time` on
};

class RideScript {
 public:
  // Parses a script. On bad text returns nullopt and sets `error` to what is wrong and where.
  static std::optional<RideScript> Parse(const std::string& text, std::string& error);

  // The buttons held at game time `time` (none before the first step).
  unsigned ButtonsAt(double time) const;
  const std::vector<RideScriptStep>& steps() const { return steps_; }

 private:
  std::vector<RideScriptStep> steps_;  // times strictly increasing
};

// "forward+right", or "none" for no buttons.
std::string RideButtonNames(unsigned buttons);

}  // namespace spokes
