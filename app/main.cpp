// spokes: the game's executable. `spokes --help` lists the options; `spokes ride --help` the ride
// report's.
#include <CLI/CLI.hpp>

#include <cstring>
#include <iostream>

#include "app/GameApp.h"
#include "app/LevelCommand.h"
#include "app/OptionChecks.h"
#include "app/RideCommand.h"

// Parsing writes straight into the fields of options, so a field whose option is absent keeps the
// value AppOptions starts it with. A first argument that names a subcommand leaves before this
// parser runs; otherwise RunGame's result becomes the exit code.
int main(int argc, char** argv) {
  spokes::AppOptions options;
  CLI::App cli{"Spokes: a physically simulated bicycle riding and racing game", "spokes"};
  cli.set_version_flag("--version", "Spokes 1.0.0");
  cli.add_flag("--headless", options.headless,
               "Run without a window, sound or GPU, at a fixed frame time");
  cli.add_option("--scene", options.scene, "Start from this scene instead of the first one")
      ->check(spokes::NonEmpty());
  // The pointer is kept so that --seconds can exclude this option: giving both limits is a parse
  // error.
  auto* frames = cli.add_option("--frames", options.frames, "Stop after this many frames")
                     ->check(CLI::PositiveNumber);
  cli.add_option("--seconds", options.seconds,
                 "Stop after this many seconds (unscaled: a paused game ends too)")
      ->check(spokes::FiniteNumber())
      ->check(CLI::PositiveNumber)
      ->excludes(frames);
  cli.add_option("--data-dir", options.dataDir, "Folder for saves (default: $XDG_DATA_HOME/spokes)")
      ->check(spokes::NonEmpty());
  cli.add_option("--content", options.contentDir,
                 "Folder of the game's content (scenes, templates)")
      ->check(spokes::NonEmpty());
  cli.add_flag("--offline", options.offline, "Behave as if there were no network");
  cli.add_option("--screenshot", options.screenshot,
                 "Write the last rendered frame to this PNG file when the run ends")
      ->check(spokes::NonEmpty());
  auto* quality =
      cli.add_option("--quality", options.quality, "Graphics quality: 0 low, 1 medium, 3 high")
          ->check(CLI::IsMember({0, 1, 2, 3}));
  cli.add_option("--bicycle", options.bicycle, "Bicycle to ride in the test ride (0-3)")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--track", options.track,
                 "Track of the test ride: Flat, Ramp, Slope, Bumpy, Drop or Jump")
      ->check(spokes::NonEmpty());
  cli.add_option("--script", options.script,
                 "Press the riding buttons as this script says, e.g. 0:forward;4:none (a level "
                 "also takes pause, resume, reset)")
      ->check(spokes::NonEmpty());
  cli.add_option("--input-script", options.inputScript,
                 "Press keys and controller buttons and tap buttons by name at given seconds, "
                 "from this file (see the README)")
      ->check(CLI::ExistingFile);
  cli.add_option("--width", options.width, "Window width in pixels")->check(CLI::PositiveNumber);
  cli.add_option("--height", options.height, "Window height in pixels")->check(CLI::PositiveNumber);
  cli.add_flag("--fullscreen", options.fullscreen,
               "Start in fullscreen (F11 or Alt+Enter toggles)");
  // The leading "!" makes this a negative flag: giving --no-vsync stores false in options.vsync.
  cli.add_flag("!--no-vsync", options.vsync, "Do not wait for the display's refresh");
  // Neither --mode nor --level has a check attached here; the levels allowed depend on the mode,
  // which a fixed range on one option cannot express.
  cli.add_option("--mode", options.mode,
                 "Open a level of this mode: Free, Stunts, Offroad, OffroadRacing or 0-3");
  cli.add_option("--level", options.level,
                 "The level to open with --mode (stunts 0-24, off-road 1-15)");
  // The subcommands are not registered with CLI11, so its help would not list them; keep this text
  // in step with the comparisons below.
  cli.footer(
      "Subcommands:\n  ride    headless ride report for tuning bicycles (spokes ride --help)\n"
      "  level   headless ride of one level through the gameplay scene (spokes level --help)\n");

  // Has to run before cli.parse, which would refuse "ride" as an unexpected argument. Only the
  // first argument is compared, so options cannot precede the subcommand. Shifting argv by one
  // puts "ride" where the command's own parser expects the program name.
  if (argc > 1 && std::strcmp(argv[1], "ride") == 0)
    return spokes::RunRideCommand(argc - 1, argv + 1);
  if (argc > 1 && std::strcmp(argv[1], "level") == 0)
    return spokes::RunLevelCommand(argc - 1, argv + 1);

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Prints the help, version or error text that belongs to the exception. Help and version
    // requests carry code 0 and end successfully; other codes, such as CLI11's 105 for a failed
    // check, become 2.
    int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }
  // Valid only after parsing. The count tells a quality the user asked for from the default, even
  // when both are the same number.
  options.qualityGiven = quality->count() > 0;
  return spokes::RunGame(options);
}
