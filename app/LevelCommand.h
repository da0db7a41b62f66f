#pragma once
// `spokes level`: a headless ride of one level through the real gameplay scene, reported as JSON
// lines (see RunLevelCommand).
namespace spokes {

int RunLevelCommand(int argc, char** argv);

}  // namespace spokes
