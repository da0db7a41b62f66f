/*
 * Answers the static Application calls from one mutex-guarded State plus two atomic flags and two
 * events. Getters return copies made under the lock, so no caller holds a reference into strings
 * or lists that a setter may replace. OpenURL records the request, vets it, then spawns the opener
 * and leaves a detached thread to collect the child. The two events are handed out by reference
 * and have no lock of their own.
 */
#include "engine/app/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/log/Log.h"
#include "engine/prefs/DataFolder.h"

extern char** environ;

namespace spokes {
namespace {

constexpr const char* kDefaultIdentifier = "org.spokes.bicycle";
constexpr const char* kDefaultVersion = "1.0.0";
constexpr const char* kDefaultOpener = "xdg-open";

struct State {
  std::string identifier = kDefaultIdentifier;
  std::string version = kDefaultVersion;
  std::function<NetworkReachability()> reachability;
  bool urlOpeningEnabled = true;
  std::string opener = kDefaultOpener;
  std::vector<std::string> openedUrls;
  std::optional<std::filesystem::path> dataPathSetting;  // --data-dir
  // Filled by the first persistentDataPath call and emptied when the setting changes, so the
  // folder is not resolved on each call.
  std::optional<std::filesystem::path> dataPath;         // resolved and created
};

// Guards `state`. A std::mutex is not recursive, so code holding it must not call an Application
// method that locks it again.
std::mutex stateMutex;
State state;
// The flags live outside State so that reading them takes no lock; Reset therefore has to restore
// them one by one.
std::atomic<bool> quitFlag{false};
std::atomic<bool> focusedFlag{true};
Event<bool> focusEvent;       // main thread only
Event<bool> fullscreenEvent;  // main thread only

// The scheme of `url` in lower case (RFC 3986: a letter, then letters, digits, "+", "-", "."
// up to the first ":"), or empty when it has none.
std::string SchemeOf(std::string_view url) {
  const std::size_t colon = url.find(':');
  // A colon in first place leaves an empty scheme, which counts as having none.
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    // The cctype functions need a non-negative value; a plain char above 0x7f may be negative.
    const auto c = static_cast<unsigned char>(url[i]);
    // "3http:" yields no scheme because a digit comes first, and "a/b:c" yields none because of
    // the slash.
    const bool allowed =
        std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
    if (!allowed) return {};
    scheme.push_back(static_cast<char>(std::tolower(c)));
  }
  return scheme;
}

// Control characters have no place in a link and could confuse the opener (a shell script).
bool HasControlCharacters(std::string_view url) {
  for (char c : url) {
    // Without the cast, UTF-8 bytes would be negative where char is signed and so be refused as
    // below 0x20.
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code == 0x7f) return true;
  }
  return false;
}

// Why `url` may not be opened, or empty when it may.
std::string Refusal(std::string_view url) {
  if (HasControlCharacters(url)) return "it contains control characters";
  const std::string scheme = SchemeOf(url);
  if (scheme.empty()) return "it has no scheme";
  // SchemeOf has already folded the case, so "HTTPS:" passes here while "file:" is refused.
  if (scheme != "http" && scheme != "https" && scheme != "market") {
    return "scheme \"" + scheme + "\" is not one of http, https, market";
  }
  return {};
}

}  // namespace

std::string Application::identifier() {
  std::lock_guard lock(stateMutex);
  return state.identifier;
}

void Application::SetIdentifier(std::string_view identifier) {
  std::lock_guard lock(stateMutex);
  state.identifier = std::string(identifier);
}

std::string Application::version() {
  std::lock_guard lock(stateMutex);
  return state.version;
}

void Application::SetVersion(std::string_view version) {
  std::lock_guard lock(stateMutex);
  state.version = std::string(version);
}

std::string Application::platform() {
#if defined(__ANDROID__)
  return "Android";
#elif defined(__linux__)
  return "Linux";
#elif defined(_WIN32)
  return "Windows";
#elif defined(__APPLE__)
  return "macOS";
#else
  return "Unknown";
#endif
}

NetworkReachability Application::internetReachability() {
  // The provider is copied out and called after the lock is released, so it may itself call
  // Application without deadlocking.
  std::function<NetworkReachability()> provider;
  {
    std::lock_guard lock(stateMutex);
    provider = state.reachability;
  }
  return provider ? provider() : SystemReachability();
}

void Application::SetReachabilityProvider(std::function<NetworkReachability()> provider) {
  std::lock_guard lock(stateMutex);
  state.reachability = std::move(provider);
}

bool Application::OpenURL(std::string_view url) {
  std::string opener;
  bool enabled = false;
  {
    // Flag and opener are read together in one short locked block; logging and spawning happen
    // outside it. Recording comes before any check, so refused addresses are listed too.
    std::lock_guard lock(stateMutex);
    state.openedUrls.emplace_back(url);
    enabled = state.urlOpeningEnabled;
    opener = state.opener;
  }
  // Refused links are reported even with opening turned off, so tests see them.
  if (const std::string refusal = Refusal(url); !refusal.empty()) {
    Log::Error("Refusing to open the link \"{}\": {}", url, refusal);
    return false;
  }
  if (!enabled) {
    Log::Info("Not opening {}: opening links is turned off in this run", url);
    return false;
  }
  // A string_view need not end in a null character, so argv points into an owned copy.
  const std::string address(url);
  char* argv[] = {opener.data(), const_cast<char*>(address.c_str()), nullptr};
  pid_t child = 0;
  // posix_spawnp returns the error number instead of setting errno, hence strerror(error). Zero
  // means only that the child was started; whether the link then opened is not known here.
  if (const int error = posix_spawnp(&child, opener.c_str(), nullptr, nullptr, argv, environ);
      error != 0) {
    Log::Error("Cannot open {}: starting {} failed: {}", url, opener, std::strerror(error));
    return false;
  }
  // The opener hands the link over and exits; collect it so that it leaves no zombie behind.
  std::thread([child] {
    // Only the pid is captured, by value, because the thread can outlive this call and its locals.
    // The exit status is dropped.
    int status = 0;
    waitpid(child, &status, 0);
  }).detach();
  return true;
}

void Application::SetUrlOpeningEnabled(bool enabled) {
  std::lock_guard lock(stateMutex);
  state.urlOpeningEnabled = enabled;
}

bool Application::urlOpeningEnabled() {
  std::lock_guard lock(stateMutex);
  return state.urlOpeningEnabled;
}

void Application::SetUrlOpener(std::string_view program) {
  std::lock_guard lock(stateMutex);
  state.opener = std::string(program);
}

std::vector<std::string> Application::openedUrls() {
  std::lock_guard lock(stateMutex);
  return state.openedUrls;
}

bool Application::isFocused() {
  return focusedFlag;
}

Event<bool>& Application::focusChanged() {
  return focusEvent;
}

void Application::SetFocused(bool focused) {
  // exchange stores the new value and returns the old one in a single step, so a repeated report
  // raises nothing. From a fresh start, SetFocused(true) is silent and SetFocused(false) raises
  // the event.
  if (focusedFlag.exchange(focused) == focused) return;
  focusEvent.Invoke(focused);
}

void Application::RequestFullscreen(bool on) {
  fullscreenEvent.Invoke(on);
}

Event<bool>& Application::fullscreenRequested() {
  return fullscreenEvent;
}

void Application::Quit() {
  // Just a flag for the main loop to poll; it stays set until Reset.
  quitFlag = true;
}

bool Application::quitRequested() {
  return quitFlag;
}

std::filesystem::path Application::persistentDataPath() {
  std::lock_guard lock(stateMutex);
  // Resolving under the lock means that concurrent first calls do it once. If DataFolder throws,
  // dataPath stays empty and the next call tries again.
  if (!state.dataPath) state.dataPath = DataFolder(state.dataPathSetting);
  return *state.dataPath;
}

void Application::SetPersistentDataPath(const std::filesystem::path& folder) {
  std::lock_guard lock(stateMutex);
  state.dataPathSetting = folder;
  // Without this, a folder resolved earlier would stay in use despite the new setting.
  state.dataPath.reset();
}

void Application::Reset() {
  std::lock_guard lock(stateMutex);
  // A new State restores its member defaults, which also empties the link record and the cached
  // folder. Focus is then set directly, not through SetFocused, so no event is raised.
  state = State{};
  quitFlag = false;
  focusedFlag = true;
  focusEvent.Clear();
  fullscreenEvent.Clear();
}

}  // namespace spokes
