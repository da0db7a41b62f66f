// Settings every test runs under: no test ever opens a link in a real browser, and a test that
// logs an error it did not expect fails.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/log/LogCapture.h"

namespace {

// Collects the error-level messages that no capture of the test itself collected, from the
// fixture's construction to its destruction, and fails the test with them. A test that expects
// an error holds its own LogCapture and asserts on it.
class UnexpectedErrorListener : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    capture_ = std::make_unique<spokes::LogCapture>(spokes::LogLevel::Error,
                                                    spokes::LogCapture::Scope::Unclaimed);
  }
  // Runs before the result printer's OnTestEnd (listeners end in reverse order), so the failure
  // is reported with the test.
  void OnTestEnd(const ::testing::TestInfo&) override {
    if (!capture_) return;
    const auto entries = capture_->entries();
    capture_.reset();
    if (entries.empty()) return;
    constexpr std::size_t kShown = 10;
    std::string text;
    for (std::size_t i = 0; i < entries.size() && i < kShown; ++i) text += "\n  " + entries[i].text;
    if (entries.size() > kShown)
      text += "\n  ... and " + std::to_string(entries.size() - kShown) + " more";
    ADD_FAILURE() << entries.size()
                  << " unexpected error(s) logged (a test that expects errors captures them with "
                     "LogCapture and asserts them):"
                  << text;
  }

 private:
  std::unique_ptr<spokes::LogCapture> capture_;
};

class SpokesTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    spokes::Application::SetUrlOpeningEnabled(false);
    // Appended here, after InitGoogleTest has added its own listeners, so that ours ends each
    // test before every reporter reads the result. Once, however often --gtest_repeat runs this.
    static bool listening = false;
    if (!listening) {
      ::testing::UnitTest::GetInstance()->listeners().Append(new UnexpectedErrorListener);
      listening = true;
    }
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SpokesTestEnvironment);

}  // namespace
