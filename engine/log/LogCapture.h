#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/LogLevel.h"

namespace spokes {

// One message seen by a LogCapture.
struct LogEntry {
  LogLevel level;
  std::string text;
};

// While alive, collects every message logged at `minimum` or above (error by default) from any
// thread, whatever the console threshold is. For tests: `EXPECT_TRUE(capture.Contains("..."))`.
// Several captures may be alive at once; each sees every message logged during its lifetime.
// An Unclaimed capture sees only the messages that no ordinary capture collected, and of those
// only the ones no newer unclaimed capture took: the test harness keeps one per test to fail
// tests that log errors they did not expect.
class LogCapture {
 public:
  enum class Scope { All, Unclaimed };

  explicit LogCapture(LogLevel minimum = LogLevel::Error, Scope scope = Scope::All);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Whether any collected message contains `fragment`.
  bool Contains(std::string_view fragment) const;
  // How many collected messages contain `fragment`.
  std::size_t Count(std::string_view fragment) const;
  // A copy of everything collected so far, oldest first.
  std::vector<LogEntry> entries() const;
  void Clear();

  LogLevel minimum() const { return minimum_; }
  Scope scope() const { return scope_; }
  // Called by the log for every message at or above minimum().
  void Record(LogLevel level, std::string_view text);

 private:
  const LogLevel minimum_;
  const Scope scope_;
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
};

}  // namespace spokes
