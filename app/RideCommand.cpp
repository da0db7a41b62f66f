/*
 * Parses the options, sets up a simulation and steps it frame by frame, writing sampled states to
 * standard output. CLI11 checks the option values first; the script, content folder and track are
 * then checked by hand, and the simulation gets its track and rider last. A refusal in those later
 * steps goes through Fail to standard error, before a single report line is written.
 */
#include "app/RideCommand.h"

#include "app/JsonLine.h"
#include "app/OptionChecks.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/scene/Content.h"
#include "engine/scene/SafeName.h"
#include "engine/scene/SceneManager.h"
#include "riding/RideScript.h"
#include "riding/RideSimulation.h"

namespace spokes {
namespace {

std::string Number(double v) {
  return JsonLine::Number(v, 4);
}

// Builds the object by hand: the first piece carries the opening brace, later ones their leading
// comma, and crankSpeed the closing brace, so a new field belongs between them.
std::string ReportLine(const RideSample& s) {
  std::string line = "{\"time\": " + Number(s.time);
  line += ", \"position\": " + JsonLine::Vector(s.position, 4);
  line += ", \"speed\": " + Number(s.speed);
  line += ", \"forwardSpeed\": " + Number(s.forwardSpeed);
  line += ", \"heading\": " + Number(s.heading);
  line += ", \"pitch\": " + Number(s.pitch);
  line += ", \"roll\": " + Number(s.roll);
  line += std::string(", \"isAirborne\": ") + (s.isAirborne ? "true" : "false");
  line += std::string(", \"stuntMode\": ") + (s.stuntMode ? "true" : "false");
  line += ", \"impactFrames\": " + std::to_string(s.impactFrames);
  line += ", \"crankSpeed\": " + Number(s.crankSpeed) + "}";
  return line;
}

// Names are cut to the form --track takes: TrackFlat.json gives "Flat", while a bare Track.json is
// skipped. If the folder cannot be opened, the error code keeps the iterator from throwing and the
// list is empty.
std::string TrackNames() {
  std::string names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Content::Root() / "scenes", ec)) {
    const std::string stem = entry.path().stem().string();
    if (entry.path().extension() != ".json" || stem.rfind("Track", 0) != 0 || stem.size() == 5)
      continue;
    if (!names.empty()) names += ", ";
    names += stem.substr(5);
  }
  return names;
}

int Fail(const std::string& message) {
  std::cerr << "spokes ride: " << message << "\n";
  return 2;
}

}  // namespace

int RunRideCommand(int argc, char** argv) {
  // These initial values are the defaults, and capture_default_str copies them into the help text
  // when it is called, so they must be set before the options are added.
  int bicycle = 0;
  std::string track = "Flat";
  std::string scriptText = "0:forward";
  double seconds = 20;
  double interval = 0.5;
  std::string contentDir;
  CLI::App cli{
      "Headless test ride: prints the bicycle's state as JSON lines every 0.5 s of game time"};
  cli.name("spokes ride");
  cli.add_option("--bicycle", bicycle,
                 "Bicycle template number (content/resources/Bicycles/BicycleN)")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  cli.add_option("--track", track, "Test track: Flat, Ramp, Slope, Bumpy, Drop or Jump")
      ->capture_default_str();
  cli.add_option(
         "--script", scriptText,
         "Buttons held from game times on, e.g. 0:forward;4:forward+right;8:backward;12:none")
      ->capture_default_str();
  cli.add_option("--seconds", seconds, "Game seconds to ride")
      ->check(FiniteNumber())
      ->check(CLI::Range(0.5, 3600.0))
      ->capture_default_str();
  cli.add_option("--interval", interval,
                 "Game seconds between report lines (whole frames of 1/60 s)")
      ->check(FiniteNumber())
      ->check(CLI::Range(1.0 / 60.0, 60.0))
      ->capture_default_str();
  cli.add_option("--content", contentDir,
                 "Folder of the game's content (scenes, templates), as for the game");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Asking for --help also arrives here as a ParseError, with code 0; CLI11's own error codes
    // become 2.
    const int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }

  std::string error;
  auto script = RideScript::Parse(scriptText, error);
  if (!script) return Fail(error);
  if (!contentDir.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::path(contentDir) / "scenes", ec))
      return Fail("no content folder '" + contentDir + "' (it needs a scenes folder)");
    // Must precede the track check, whose error message lists the scenes under Content::Root().
    Content::SetRoot(contentDir);
  }

  RideSimulation ride;
  // The name check comes first, so a refused name never reaches the scene lookup.
  if (!IsSafeContentName("Track" + track) || !SceneManager::SceneExists("Track" + track))
    return Fail("no track '" + track + "' (tracks: " + TrackNames() + ")");
  if (!ride.LoadTrack("Track" + track, error)) return Fail(error);
  if (!ride.AddRider(bicycle, *script, error)) return Fail(error);

  const long frames = std::lround(seconds / RideSimulation::kFrameDuration);
  // Rounding keeps a quotient just under a whole number from losing a frame, and the minimum of 1
  // keeps the modulo below from dividing by zero. At 60 frames a second the defaults give 1200
  // frames and a line every 30.
  const long framesPerLine = std::max(1L, std::lround(interval / RideSimulation::kFrameDuration));
  // The state before the first frame is reported too, so the defaults print 41 lines. A ride that
  // is no multiple of the interval ends without a line for its last frame.
  std::cout << ReportLine(ride.Sample()) << "\n";
  for (long frame = 1; frame <= frames; ++frame) {
    ride.Frame();
    if (frame % framesPerLine == 0) std::cout << ReportLine(ride.Sample()) << "\n";
  }
  std::cout.flush();
  return 0;
}

}  // namespace spokes
