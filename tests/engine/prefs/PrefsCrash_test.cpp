// Kills a process that is writing progress at random moments and checks that the store always
// opens sound and holds every value the process had been told was committed.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/prefs/PrefsStore.h"
#include "tests/engine/prefs/TempFolder.h"

extern char** environ;

namespace spokes {
namespace {

namespace fs = std::filesystem;

fs::path ChildProgram() {
  return fs::read_symlink("/proc/self/exe").parent_path() / "prefs_crash_child";
}

// The child writing into the store, with the read end of its report pipe.
struct Writer {
  pid_t pid = -1;
  int reports = -1;
};

Writer StartWriter(const fs::path& store) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  const std::string program = ChildProgram().string();
  const std::string storeArg = store.string();
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(storeArg.c_str()), nullptr};
  Writer writer;
  if (posix_spawn(&writer.pid, program.c_str(), &actions, nullptr, argv, environ) != 0)
    writer.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  writer.reports = pipeEnds[0];
  return writer;
}

// Reads reports until `deadline` or the pipe closes; returns the last value reported (or `last`).
std::int32_t ReadReports(int fd, std::int32_t last, std::chrono::steady_clock::time_point deadline,
                         bool stopAtFirst) {
  std::int32_t value = 0;
  std::size_t have = 0;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(std::max<std::int64_t>(0, left.count()))) <= 0) return last;
    const ssize_t got = read(fd, reinterpret_cast<char*>(&value) + have, sizeof value - have);
    if (got <= 0) return last;
    have += static_cast<std::size_t>(got);
    if (have == sizeof value) {
      last = value;
      have = 0;
      if (stopAtFirst) return last;
    }
  }
}

TEST(PrefsCrash, KilledWriterNeverLosesACommittedValue) {
  ASSERT_TRUE(fs::exists(ChildProgram())) << "build prefs_crash_child: " << ChildProgram();
  spokes::testing::TempFolder folder;
  const fs::path store = folder / "prefs.db";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMs(0, 40);

  std::int32_t committed = 0;  // the highest value any writer reported
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Writer writer = StartWriter(store);
    ASSERT_GT(writer.pid, 0);
    // Two rounds in three kill after the first commit; the rest at any moment, even during open.
    const bool afterFirstCommit = round % 3 != 2;
    if (afterFirstCommit) {
      committed = ReadReports(writer.reports, committed,
                              std::chrono::steady_clock::now() + std::chrono::seconds(20), true);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    kill(writer.pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(writer.pid, &status, 0), writer.pid);
    ASSERT_TRUE(WIFSIGNALED(status))
        << "the writer stopped by itself, exit code " << WEXITSTATUS(status);
    committed = ReadReports(writer.reports, committed, std::chrono::steady_clock::now(), false);
    close(writer.reports);

    auto opened = PrefsStore::Open(store);
    ASSERT_TRUE(opened);
    ASSERT_EQ(opened->CheckIntegrity(), "ok");
    const std::int32_t counter = opened->GetInt("counter");
    ASSERT_GE(counter, committed);
    committed = counter;  // the next writer goes on from here: later rounds may never read less
    if (counter > 0) {
      // Text and half are written just before the counter: they hold its value or the next.
      const int text = std::stoi(opened->GetString("counterText", "-1"));
      EXPECT_TRUE(text == counter || text == counter + 1) << text << " beside counter " << counter;
      const float half = opened->GetFloat("counterHalf", -1.0f) * 2.0f;
      EXPECT_TRUE(half == static_cast<float>(counter) || half == static_cast<float>(counter + 1))
          << half << " beside counter " << counter;
    }
  }
  EXPECT_GE(committed, 20)
      << "the writers must have committed something to make the test mean anything";
}

}  // namespace
}  // namespace spokes
