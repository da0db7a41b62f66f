#pragma once
// Runs the real `spokes` executable (or any command) with arguments, as a player's shell would,
// and collects its exit code and its output lines (standard output and standard error together).
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace spokes::test {

struct ProgramRun {
  int exitCode = -1;
  std::vector<std::string> lines;
};

// Runs a shell command line.
inline ProgramRun RunCommand(const std::string& commandLine) {
  ProgramRun run;
  const std::string command = commandLine + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::string line;
  for (int c; (c = std::fgetc(pipe)) != EOF;) {
    if (c == '\n') {
      run.lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  if (!line.empty()) run.lines.push_back(line);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// `prefix` goes before the program (e.g. "env -u DISPLAY").
inline ProgramRun RunSpokes(const std::string& arguments, const std::string& prefix = "") {
  return RunCommand((prefix.empty() ? "" : prefix + " ") + std::string(SPOKES_BINARY) + " " +
                    arguments);
}

}  // namespace spokes::test
