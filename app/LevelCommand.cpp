/*
 * Rides one level without a window and reports it as JSON lines. RunLevelCommand reads the
 * options, checks them against the content, opens the preferences and then steps a LevelRun frame
 * by frame; ReportLine and OutcomeLine turn its samples and its result into text. Failures after
 * parsing go through Fail to the error stream with exit code 2, which keeps them out of the JSON
 * output. The content root has to be set before the choices are checked, because those checks look
 * inside it.
 */
#include "app/LevelCommand.h"

#include "app/JsonLine.h"
#include "app/OptionChecks.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "core/GameMode.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Content.h"
#include "gameplay/GameRules.h"
#include "gameplay/LevelRun.h"

namespace spokes {
namespace {

std::string Number(double v) {
  return JsonLine::Number(v, 3);
}

// Builds one flat JSON object by hand. The state is put in unescaped, so it must hold no quote or
// backslash for the line to stay valid.
std::string ReportLine(const LevelSample& s) {
  std::string line = "{\"time\": " + Number(s.time);
  line += ", \"position\": " + JsonLine::Vector(s.position, 3);
  line += ", \"speed\": " + Number(s.speed);
  line += ", \"timeLeft\": " + std::to_string(s.timeLeft);
  line += ", \"lives\": " + std::to_string(s.lives);
  line += ", \"coins\": " + std::to_string(s.coins);
  line += ", \"state\": \"" + s.state + "\"}";
  return line;
}

// A negative reason and a missing unlock are written as null, so those keys are present in each
// outcome. "place" and "autopilot" are left out when unset, so a reader must test for them.
std::string OutcomeLine(const LevelOutcome& o) {
  std::string line = "{\"outcome\": \"" + o.outcome + "\"";
  line += ", \"reason\": " + (o.reason >= 0 ? std::to_string(o.reason) : std::string("null"));
  line += ", \"coinsEarned\": " + std::to_string(o.coinsEarned);
  line += ", \"unlocked\": " + (o.unlocked ? std::to_string(*o.unlocked) : std::string("null"));
  if (o.place) line += ", \"place\": " + std::to_string(*o.place);
  if (o.autopilot) {
    line += ", \"autopilot\": {\"ridingSeconds\": " + Number(o.autopilot->ridingSeconds);
    line += ", \"nodesReached\": " + std::to_string(o.autopilot->nodesReached);
    line += ", \"laps\": " + std::to_string(o.autopilot->laps);
    line += ", \"recoveries\": " + std::to_string(o.autopilot->recoveries) + "}";
  }
  return line + "}";
}

// Returns the exit code so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
  std::cerr << "spokes level: " << message << "\n";
  return 2;
}

}  // namespace

// spokes level --mode MODE --level N [--bicycle B] [--script SCRIPT] [--seconds S]
int RunLevelCommand(int argc, char** argv) {
  std::string modeText;
  int level = 0;
  int bicycle = 0;
  std::string scriptText = "0:forward";
  double seconds = 60;
  std::string contentDir, dataDir;
  bool autopilot = false;
  CLI::App cli{
      "Headless ride of one level through the gameplay scene: one JSON line per second of game "
      "time "
      "(time, position, speed, time left, lives, coins, state), then the outcome"};
  cli.name("spokes level");
  cli.add_option("--mode", modeText, "Free, Stunts, Offroad, OffroadRacing, or their numbers 0-3")
      ->required();
  cli.add_option("--level", level, "Level number: stunts 0-24, off-road 1-15")->required();
  cli.add_option("--bicycle", bicycle, "Bicycle template number (0-3)")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  cli.add_option(
         "--script", scriptText,
         "Buttons held from real seconds after the scene opens, plus pause, resume and reset, "
         "e.g. 0:forward;20:pause;22:resume;30:reset")
      ->capture_default_str();
  // Finiteness needs its own check because comparisons with NaN are false: a NaN here would end
  // the frame loop before its first frame.
  cli.add_option("--seconds", seconds,
                 "Real seconds to run (a paused ride's game time stands still)")
      ->check(FiniteNumber())
      ->check(CLI::Range(1.0, 3600.0))
      ->capture_default_str();
  cli.add_flag("--autopilot", autopilot,
               "Ride the level's racing line by autopilot, pressing the riding buttons (instead of "
               "the script's buttons)");
  cli.add_option("--content", contentDir,
                 "Folder of the game's content (scenes, templates, level recipes)")
      ->check(NonEmpty());
  cli.add_option("--data-dir", dataDir,
                 "Keep the ride's saves here (default: in memory, the saves stay untouched)")
      ->check(NonEmpty());
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // exit prints the help or the error and gives 0 for help; the library's other codes are folded
    // into the 2 used for bad options.
    const int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }

  const auto mode = GameRules::ParseMode(modeText);
  if (!mode)
    return Fail("--mode: no mode '" + modeText + "' (Free, Stunts, Offroad, OffroadRacing or 0-3)");
  std::string error;
  // Autopilot replaces the script text before parsing, so whatever --script holds is then neither
  // used nor checked.
  auto script = SessionScript::Parse(autopilot ? "0:none" : scriptText, error);
  if (!script) return Fail("--script: " + error);
  if (!contentDir.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::path(contentDir) / "scenes", ec))
      return Fail("no content folder '" + contentDir + "' (it needs a scenes folder)");
    Content::SetRoot(contentDir);
  }
  if (auto bad = RideChoiceError(bicycle, "")) return Fail(*bad);
  if (auto bad = LevelChoiceError(*mode, level)) return Fail(*bad);

  if (dataDir.empty())
    PlayerPrefs::OpenInMemory();
  else
    PlayerPrefs::Open(std::filesystem::path(dataDir) / "prefs.db");
  int code = 0;
  {
    // The enclosing block destroys the run before PlayerPrefs::Close, so the preferences are still
    // open while it is torn down.
    LevelRun run;
    run.SetAutopilot(autopilot);
    if (!run.Open(static_cast<int>(*mode), level, bicycle, std::move(*script), error)) {
      code = Fail(error);
    } else {
      double nextLine = 1;
      const double frame = LevelRun::kFrameDuration;
      // Counts time since opening, not game time, so a ride left paused still ends. The margin
      // keeps a sum such as 59.9999999999 from adding a frame to a run of 60 seconds.
      while (run.sinceOpen() + 1e-9 < seconds) {
        run.Frame();
        // An autopilot ride stops once it has an outcome, without a report line for that frame. A
        // scripted ride goes on, since its script may still reset the level.
        if (autopilot && run.Outcome().outcome != "none") break;
        // Half a frame of slack picks the frame nearest the whole second: with frames of 0.02, the
        // first line comes from 0.99 on. nextLine moves by whole seconds, so the error does not
        // build up, and a pause prints nothing.
        if (run.gameTime() + frame / 2 >= nextLine) {
          std::cout << ReportLine(run.Sample()) << "\n";
          nextLine += 1;
        }
      }
      std::cout << OutcomeLine(run.Outcome()) << "\n";
      std::cout.flush();
    }
  }
  // Also reached when the level failed to open, so the preferences are closed on both paths.
  PlayerPrefs::Close();
  return code;
}

}  // namespace spokes
