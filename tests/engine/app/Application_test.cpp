/*
 * Exercises the process-wide state behind Application: identity, reachability, link opening, the
 * quit flag and the data folder. The link tests send a URL through OpenURL, which records it,
 * checks it and, if it passes and opening is on, starts the configured opener. A shell script
 * takes the opener's place and writes down its arguments, so a test can compare what arrived with
 * what was asked. Since the state outlives each test, the fixture resets it afterwards.
 */
#include "engine/app/Application.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log/LogCapture.h"
#include "tests/engine/prefs/TempFolder.h"

namespace spokes {
namespace {

namespace fs = std::filesystem;
using spokes::testing::ReadFile;
using spokes::testing::TempFolder;
using spokes::testing::WriteFile;

class ApplicationTest : public ::testing::Test {
 protected:
  // Opening is switched off separately from Reset, so a later test that installs no opener of its
  // own starts no program.
  void TearDown() override {
    Application::Reset();
    Application::SetUrlOpeningEnabled(false);
  }

  // A stand-in for xdg-open that writes how many arguments it got, then each on its own line.
  fs::path InstallFakeOpener() {
    const fs::path script = folder_ / "fake-opener";
    // The script finds its output folder from its own path. It writes to a temporary name and then
    // renames it, so `received` appears complete and a reader that polls for it cannot catch half
    // a file.
    WriteFile(script,
              "#!/bin/sh\n"
              "out=\"$(dirname \"$0\")/received\"\n"
              "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > "
              "\"$out.tmp\"\n"
              "mv \"$out.tmp\" \"$out\"\n");
    // The script has to be executable for the system to start it by path.
    chmod(script.c_str(), 0755);
    Application::SetUrlOpener(script.string());
    Application::SetUrlOpeningEnabled(true);  // every test binary starts with opening turned off
    return folder_ / "received";
  }

  // What the fake opener received, waiting for it to run.
  static std::string Received(const fs::path& file) {
    // The opener runs as a separate process, so its file may appear after OpenURL has returned.
    // The steady clock keeps the 20 second limit independent of changes to the system time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(file) && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return ReadFile(file);
  }

  TempFolder folder_;
};

TEST_F(ApplicationTest, IdentityDefaultsAndSettings) {
  EXPECT_EQ(Application::identifier(), "org.spokes.bicycle");
  EXPECT_EQ(Application::version(), "1.0.0");
  EXPECT_EQ(Application::platform(), "Linux");
  Application::SetIdentifier("org.spokes.other");
  Application::SetVersion("2.1.0");
  EXPECT_EQ(Application::identifier(), "org.spokes.other");
  EXPECT_EQ(Application::version(), "2.1.0");
  Application::Reset();
  EXPECT_EQ(Application::identifier(), "org.spokes.bicycle");
}

// A newly set provider replaces the one before it, and a null one hands the question back to the
// system.
TEST_F(ApplicationTest, ReachabilityComesFromTheProviderUntilItIsCleared) {
  Application::SetReachabilityProvider([] { return NetworkReachability::NotReachable; });
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
  Application::SetReachabilityProvider(
      [] { return NetworkReachability::ReachableViaCarrierDataNetwork; });
  EXPECT_EQ(Application::internetReachability(),
            NetworkReachability::ReachableViaCarrierDataNetwork);
  Application::SetReachabilityProvider(nullptr);
  // Compared with a live query rather than a fixed value, so the test works on machines with and
  // without a network.
  EXPECT_EQ(Application::internetReachability(), SystemReachability());
}

// One row of the link table. The name becomes part of the test's name, so it must be unique and
// made of letters, digits and underscores.
struct LinkCase {
  const char* name;
  std::string url;
  bool opened;
};

// GoogleTest finds this through the namespace of LinkCase, so it has to stay beside the type.
// Failures then show the case name instead of raw bytes.
void PrintTo(const LinkCase& c, std::ostream* out) {
  *out << c.name;
}

// WithParamInterface adds the parameter to the existing fixture, which keeps the fake opener and
// the clean-up available.
class ApplicationLinks : public ApplicationTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(ApplicationLinks, OpensOnlyWebAndStoreLinks) {
  const LinkCase& c = GetParam();
  const fs::path received = InstallFakeOpener();
  LogCapture errors;
  EXPECT_EQ(Application::OpenURL(c.url), c.opened);
  // Exactly one entry is expected, refused or not, so no URL from an earlier test may remain in
  // the list.
  EXPECT_THAT(Application::openedUrls(), ::testing::ElementsAre(c.url))
      << "every request is recorded";
  if (c.opened) {
    EXPECT_EQ(Received(received), "1\n" + c.url + "\n");
    EXPECT_TRUE(errors.entries().empty());
  } else {
    EXPECT_TRUE(errors.Contains("Refusing to open"));
    EXPECT_FALSE(fs::exists(received));
  }
}

// The schemes let through are http, https and market, matched without regard to case and only at
// the very start, so a leading space or other junk is refused. A good scheme is not enough either:
// a line break further on also refuses the link.
INSTANTIATE_TEST_SUITE_P(
    Links, ApplicationLinks,
    ::testing::Values(LinkCase{"Https", "https://example.org/privacy", true},
                      LinkCase{"Http", "http://example.org/", true},
                      LinkCase{"StorePage", "market://details?id=org.spokes.bicycle", true},
                      LinkCase{"UpperCaseScheme", "HTTPS://EXAMPLE.ORG/", true},
                      // Passed as one argument, so nothing in it is run by a shell.
                      LinkCase{"ShellCharacters",
                               "https://example.org/?a=1&b=$(touch pwned);`id`|'\" x", true},
                      LinkCase{"File", "file:///etc/passwd", false},
                      LinkCase{"Script", "javascript:alert(1)", false},
                      LinkCase{"Mail", "mailto:dev@example.org", false},
                      LinkCase{"Intent", "intent://scan/#Intent;scheme=zxing;end", false},
                      LinkCase{"Empty", "", false}, LinkCase{"NoScheme", "example.org/page", false},
                      LinkCase{"OptionLike", "--help", false},
                      LinkCase{"LeadingSpace", " https://example.org", false},
                      LinkCase{"NewlineInside", "https://example.org/\n--version", false},
                      LinkCase{"SchemeAfterJunk", "x!https://example.org", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplicationTest, TurnedOffOpeningRecordsButStartsNothing) {
  // An opener that cannot start would log a failure if OpenURL tried it.
  Application::SetUrlOpener((folder_ / "no-such-opener").string());
  Application::SetUrlOpeningEnabled(false);
  LogCapture log(LogLevel::Info);
  EXPECT_FALSE(Application::OpenURL("market://details?id=org.spokes.bicycle"));
  // The link check still applies while opening is off: this URL gets the refusal message, not just
  // the note that opening is off.
  EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
  EXPECT_THAT(
      Application::openedUrls(),
      ::testing::ElementsAre("market://details?id=org.spokes.bicycle", "file:///etc/passwd"));
  EXPECT_TRUE(log.Contains("turned off"));
  EXPECT_TRUE(log.Contains("Refusing to open the link \"file:///etc/passwd\""));
  EXPECT_FALSE(log.Contains("no-such-opener"));
}

TEST_F(ApplicationTest, MissingOpenerIsReported) {
  Application::SetUrlOpener((folder_ / "no-such-opener").string());
  Application::SetUrlOpeningEnabled(true);
  LogCapture errors;
  // A failed start is known before OpenURL returns, so the caller gets false as well as a log
  // entry that names the opener.
  EXPECT_FALSE(Application::OpenURL("https://example.org/"));
  EXPECT_TRUE(errors.Contains("no-such-opener"));
}

TEST_F(ApplicationTest, QuitIsAFlagForTheLoop) {
  EXPECT_FALSE(Application::quitRequested());
  // Quit returns to its caller and just raises a flag, which stays up until Reset.
  Application::Quit();
  EXPECT_TRUE(Application::quitRequested());
  Application::Reset();
  EXPECT_FALSE(Application::quitRequested());
}

TEST_F(ApplicationTest, PersistentDataPathIsTheSettingOrTheUsersDataFolder) {
  Application::SetPersistentDataPath(folder_ / "saves");
  EXPECT_EQ(Application::persistentDataPath(), folder_ / "saves");
  // Asking for the path also creates the folder, so callers can write into it straight away.
  EXPECT_TRUE(fs::is_directory(folder_ / "saves"));

  // Drops the explicit folder, which would otherwise hide the environment variable.
  Application::Reset();
  setenv("XDG_DATA_HOME", (folder_ / "xdg").c_str(), 1);
  // Fetched while the variable is set and kept in a local, so the checks below don't depend on the
  // environment any more.
  const fs::path folder = Application::persistentDataPath();
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(folder, folder_ / "xdg" / "spokes");
  EXPECT_TRUE(fs::is_directory(folder));
}

}  // namespace
}  // namespace spokes
