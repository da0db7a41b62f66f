/*
 * These tests check which messages a LogCapture collects and when a message's text gets built. A
 * message passes from the Log calls, which fill the placeholders, to the captures alive at that
 * moment, and the tests read it back through Contains, Count and entries. The console threshold is
 * shared by the whole process, so the fixture puts it back after each test. A capture collects
 * only between its construction and destruction, so the nested blocks here are part of what is
 * tested.
 */
#include "engine/log/Log.h"

#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/LogCapture.h"

namespace spokes {
namespace {

// Restores the console threshold a test changed.
class LogTest : public ::testing::Test {
 protected:
  // Runs after the body even when an ASSERT has cut it short. The fixture is built before the
  // body, so saved_ holds the threshold from before the test's own SetLevel.
  void TearDown() override { Log::SetLevel(saved_); }
  LogLevel saved_ = Log::level();
};

TEST_F(LogTest, CaptureSeesFormattedErrorText) {
  LogCapture capture;
  Log::Error("Claimed Time Reward With Index : {}", 3);
  EXPECT_TRUE(capture.Contains("Claimed Time Reward With Index : 3"));
  EXPECT_FALSE(capture.Contains("Index : 4"));
  // An ASSERT, because the next line indexes entry 0 and would read past the end of an empty list.
  ASSERT_EQ(capture.entries().size(), 1u);
  EXPECT_EQ(capture.entries()[0].level, LogLevel::Error);
}

struct CaptureCase {
  LogLevel minimum;
  LogLevel logged;
  bool collected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failing case would show up as raw bytes.
void PrintTo(const CaptureCase& c, std::ostream* out) {
  *out << "minimum " << LogLevelName(c.minimum) << ", logged " << LogLevelName(c.logged);
}

class LogCaptureThreshold : public LogTest, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(LogCaptureThreshold, CollectsOnlyAtOrAboveItsMinimum) {
  const CaptureCase c = GetParam();
  LogCapture capture(c.minimum);
  Log::Write(c.logged, "probe message");
  EXPECT_EQ(capture.Contains("probe message"), c.collected)
      << "minimum " << LogLevelName(c.minimum) << ", logged " << LogLevelName(c.logged);
}

// Covers equal, lower and higher levels against a minimum. The last case shows that Off is no
// level to log at: even the Debug minimum, which takes a Debug message, collects nothing from it.
INSTANTIATE_TEST_SUITE_P(Levels, LogCaptureThreshold,
                         ::testing::Values(CaptureCase{LogLevel::Error, LogLevel::Error, true},
                                           CaptureCase{LogLevel::Error, LogLevel::Warn, false},
                                           CaptureCase{LogLevel::Error, LogLevel::Info, false},
                                           CaptureCase{LogLevel::Error, LogLevel::Debug, false},
                                           CaptureCase{LogLevel::Warn, LogLevel::Warn, true},
                                           CaptureCase{LogLevel::Warn, LogLevel::Error, true},
                                           CaptureCase{LogLevel::Debug, LogLevel::Debug, true},
                                           CaptureCase{LogLevel::Debug, LogLevel::Off, false}));

TEST_F(LogTest, CaptureDoesNotDependOnTheConsoleThreshold) {
  Log::SetLevel(LogLevel::Off);
  LogCapture capture(LogLevel::Debug);
  Log::Debug("quiet {}", "debug");
  Log::Error("quiet {}", "error");
  EXPECT_TRUE(capture.Contains("quiet debug"));
  EXPECT_TRUE(capture.Contains("quiet error"));
}

TEST_F(LogTest, NestedCapturesSeeOnlyMessagesOfTheirLifetime) {
  LogCapture outer;
  Log::Error("before inner");
  {
    LogCapture inner;
    Log::Error("during inner");
    EXPECT_FALSE(inner.Contains("before inner"));
    EXPECT_TRUE(inner.Contains("during inner"));
  }
  Log::Error("after inner");
  // Three, because the inner capture does not take "during inner" away from the outer one; both
  // are ordinary captures.
  EXPECT_EQ(outer.entries().size(), 3u);
}

TEST_F(LogTest, AnUnclaimedCaptureSeesOnlyWhatNoOrdinaryCaptureCollected) {
  LogCapture unclaimed(LogLevel::Error, LogCapture::Scope::Unclaimed);
  Log::Error("nobody expected this");
  {
    LogCapture expected;
    Log::Error("the test expected this");
  }
  {
    LogCapture warnings(LogLevel::Warn);
    Log::Warn("a warning collected on purpose");
    Log::Error("an error collected on purpose");
  }
  {
    LogCapture newer(LogLevel::Error, LogCapture::Scope::Unclaimed);
    Log::Error("taken by the newer unclaimed capture");
    EXPECT_EQ(newer.entries().size(), 1u);
  }
  std::vector<std::string> texts;
  for (const LogEntry& e : unclaimed.entries()) texts.push_back(e.text);
  // Comparing the whole list also proves that neither ordinary capture, nor the newer unclaimed
  // one, let its messages through to the older unclaimed one.
  EXPECT_EQ(texts, std::vector<std::string>{"nobody expected this"});
}

TEST_F(LogTest, MessagesFromManyThreadsAreAllCollected) {
  LogCapture capture;
  constexpr int kThreads = 8;
  constexpr int kMessages = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kMessages; ++i) Log::Error("thread {} message {}", t, i);
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(capture.Count("message"), static_cast<std::size_t>(kThreads * kMessages));
  // Messages are numbered from 0 to 199, so this text cannot also match as the start of a longer
  // number.
  EXPECT_EQ(capture.Count("thread 5 message 199"), 1u);
}

// Counts how often it is formatted, to show that a message nobody receives is never built.
struct Expensive {
  // A pointer, since the formatter receives the object as const and still has to count in the
  // test's own variable.
  int* formatted;
};

}  // namespace
}  // namespace spokes

// A specialisation of fmt's template cannot be declared inside spokes, which is why both
// namespaces are closed above and reopened below.
template <>
struct fmt::formatter<spokes::Expensive> {
  constexpr auto parse(fmt::format_parse_context& context) { return context.begin(); }
  auto format(const spokes::Expensive& e, fmt::format_context& context) const {
    // Counts before printing, so the first formatting yields "value 1".
    ++*e.formatted;
    return fmt::format_to(context.out(), "{}", *e.formatted);
  }
};

namespace spokes {
namespace {

TEST_F(LogTest, DisabledMessagesAreNotFormatted) {
  int formatted = 0;
  Log::SetLevel(LogLevel::Warn);
  Log::Debug("value {}", Expensive{&formatted});
  Log::Info("value {}", Expensive{&formatted});
  EXPECT_EQ(formatted, 0);
  {
    LogCapture capture(LogLevel::Info);
    Log::Info("value {}", Expensive{&formatted});
    EXPECT_EQ(formatted, 1);
    EXPECT_TRUE(capture.Contains("value 1"));
  }
  // The capture is gone and Info is below the Warn threshold again, so the count must stay at 1.
  Log::Info("value {}", Expensive{&formatted});
  EXPECT_EQ(formatted, 1);
}

}  // namespace
}  // namespace spokes
