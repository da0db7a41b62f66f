#pragma once
// `spokes ride`: a headless ride on a test track that prints the bicycle's state as one JSON
// object per line every half second of game time; the tool bicycles are tuned with.

namespace spokes {

// argv[0] is "ride". Returns the process exit code: 0, or 2 for bad arguments.
int RunRideCommand(int argc, char** argv);

}  // namespace spokes
