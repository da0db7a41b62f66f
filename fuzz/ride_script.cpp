// The ride script ("0:forward;4:forward+right;12:none") from any text: it parses or says why,
// and what it parses keeps its promises (times finite, 0 or more and increasing; writing the
// steps out and parsing them again gives the same steps).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "riding/RideScript.h"

using namespace spokes;

namespace {
void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "ride script: %s\n", what);
    __builtin_trap();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto script = RideScript::Parse(text, error);
  if (!script) {
    Require(!error.empty(), "a refused script says why");
    return 0;
  }
  std::string written;
  double last = -1;
  for (const RideScriptStep& step : script->steps()) {
    Require(std::isfinite(step.time) && step.time >= 0 && step.time > last, "times increase");
    Require(step.buttons <= 15, "only the four buttons");
    Require(script->ButtonsAt(step.time) == step.buttons, "a step holds from its own time");
    last = step.time;
    char time[40];
    std::snprintf(time, sizeof time, "%.17g", step.time);
    written += std::string(time) + ":" + RideButtonNames(step.buttons) + ";";
  }
  if (!script->steps().empty())
    Require(script->ButtonsAt(std::nextafter(script->steps().front().time, -INFINITY)) == 0,
            "nothing is held before the first step");
  auto again = RideScript::Parse(written, error);
  Require(again.has_value(), "a written script parses");
  Require(again->steps().size() == script->steps().size(), "the same number of steps");
  for (size_t i = 0; i < again->steps().size(); ++i) {
    Require(again->steps()[i].time == script->steps()[i].time, "the same times");
    Require(again->steps()[i].buttons == script->steps()[i].buttons, "the same buttons");
  }
  return 0;
}
