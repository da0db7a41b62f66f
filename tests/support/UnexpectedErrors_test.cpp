// The harness itself: a test that logs an error it did not expect fails, with the message; one
// that captures its error passes. The probes are disabled tests, run in a child process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"
#include "tests/support/ProgramRun.h"

namespace {

using ::testing::HasSubstr;

TEST(HarnessProbe, DISABLED_LogsAnErrorNobodyExpects) {
  spokes::Log::Error("probe: nobody expected this");
}

TEST(HarnessProbe, DISABLED_CapturesTheErrorItExpects) {
  spokes::LogCapture errors;
  spokes::Log::Error("probe: this one was expected");
  EXPECT_TRUE(errors.Contains("this one was expected"));
}

spokes::test::ProgramRun RunProbe(const std::string& name) {
  return spokes::test::RunCommand(
      "/proc/" + std::to_string(::getpid()) +
      "/exe --gtest_also_run_disabled_tests --gtest_filter=HarnessProbe.DISABLED_" + name);
}

TEST(UnexpectedErrors, FailTheTestThatLoggedThem) {
  const auto run = RunProbe("LogsAnErrorNobodyExpects");
  const std::string output = ::testing::PrintToString(run.lines);
  EXPECT_EQ(run.exitCode, 1) << output;
  EXPECT_THAT(output, HasSubstr("1 unexpected error(s) logged"));
  EXPECT_THAT(output, HasSubstr("probe: nobody expected this"));
  EXPECT_THAT(output, HasSubstr("[  FAILED  ] HarnessProbe.DISABLED_LogsAnErrorNobodyExpects"));
}

TEST(UnexpectedErrors, PassWhenTheTestCapturesThem) {
  const auto run = RunProbe("CapturesTheErrorItExpects");
  EXPECT_EQ(run.exitCode, 0) << ::testing::PrintToString(run.lines);
}

}  // namespace
