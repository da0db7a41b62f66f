#pragma once
// A headless run's player: key presses, controller buttons and taps on named UI elements at given
// times of the run (seconds since it began, unscaled, so a paused game still takes them). One
// step a line (or separated by ';'), '#' starts a comment:
//   1.5 key Return      press and release a key (Return, Escape, Tab, Up, Down, Left, Right,
//                       Space, a letter or digit, F1-F12)
//   2   pad A           press and release a controller button (A, B, X, Y, Start, Back,
//                       DpadUp, DpadDown, DpadLeft, DpadRight)
//   3   tap PlayButton  tap the active button of that name
//   4   hold Up 6       hold a key down for 6 seconds (a ride's pedalling)
//   4   hold pad A 2    hold a controller button down for 2 seconds
//   5   note bought     print "note: bought" (marks how far a walk has got, for whoever reads)
#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/input/ControllerTypes.h"
#include "engine/input/KeyCode.h"

namespace spokes {

struct InputStep {
  double time = 0;
  std::variant<KeyCode, ControllerButton, std::string> what;  // a key, a button or an element
  bool note = false;  // `what` is a word to print, not an element to tap
  double hold = 0;    // seconds a key or button stays down; 0: released at the next frame
  int line = 0;
};

class InputScript {
 public:
  // Steps in time order; none, with `error` naming the line and the word, when the text is bad.
  static std::optional<InputScript> Parse(const std::string& text, std::string& error);
  // The names of UI elements the script taps that are not among `known`.
  std::vector<std::string> UnknownElements(const std::set<std::string>& known) const;
  // Every object name of the scene files under `contentRoot` (scenes/, and resources/UI/).
  static std::set<std::string> ElementNames(const std::string& contentRoot);

  // Before a frame at run time `time`: releases what the last frame pressed and the holds that
  // have run out, then presses what is due. A tap on a name that is not shown, or whose button
  // cannot be pressed, is logged.
  void Apply(double time);
  // Where the notes are printed (standard output unless set).
  std::ostream* notes = nullptr;
  bool finished() const { return next_ >= steps.size() && held_.empty(); }

  std::vector<InputStep> steps;

 private:
  size_t next_ = 0;
  // What is down now and the run time it comes up at.
  std::vector<std::pair<std::variant<KeyCode, ControllerButton>, double>> held_;
};

}  // namespace spokes
