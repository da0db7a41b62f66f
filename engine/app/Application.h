#pragma once

// What the game asks of the running program and the device: who it is (package identifier,
// version, platform), whether the internet is reachable, opening links in the system's browser or
// store, quitting, and where saves live. Class-wide, like the engine the game was designed for.
// Thread-safe; the game calls it from the main thread.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/NetworkReachability.h"
#include "engine/core/Event.h"

namespace spokes {

class Application {
 public:
  // "org.spokes.bicycle" unless set; the game's store links and ad configuration use it.
  static std::string identifier();
  static void SetIdentifier(std::string_view identifier);
  // "1.0.0" unless set.
  static std::string version();
  static void SetVersion(std::string_view version);
  // The operating system: "Linux", "Android", "Windows" or "macOS".
  static std::string platform();

  // The provider's answer; by default the system's (an interface other than loopback is up and
  // has an address). No traffic is sent, so "reachable" does not promise that a server answers.
  static NetworkReachability internetReachability();
  // Replaces the system's answer (tests, --offline); an empty function restores it.
  static void SetReachabilityProvider(std::function<NetworkReachability()> provider);

  // Records the request, then opens `url` with the system's opener when opening is enabled and
  // the scheme is http, https or market. The opener is started directly, never through a shell,
  // with the address as its single argument. Anything else is refused with an error logged.
  // True when the opener was started.
  static bool OpenURL(std::string_view url);
  // Headless runs and tests turn opening off: requests are still recorded, nothing is started.
  static void SetUrlOpeningEnabled(bool enabled);
  static bool urlOpeningEnabled();
  // The program OpenURL starts ("xdg-open" unless set), looked up on PATH.
  static void SetUrlOpener(std::string_view program);
  // Every address passed to OpenURL, in order, opened or not.
  static std::vector<std::string> openedUrls();

  // Whether the game's window has the input focus; true when there is no window.
  static bool isFocused();
  // Raised (main thread) when the window gains (true) or loses (false) the input focus, after
  // what the player held has been let go; a ride pauses on losing it.
  static Event<bool>& focusChanged();
  // The window reports its focus here; raises focusChanged when the answer changes.
  static void SetFocused(bool focused);

  // The game's settings ask for fullscreen (true) or a window; the program's window, when there is
  // one, listens to fullscreenRequested and carries it out.
  static void RequestFullscreen(bool on);
  static Event<bool>& fullscreenRequested();

  // Asks the main loop to end after the current frame.
  static void Quit();
  static bool quitRequested();

  // The folder saves live in: the one set (the --data-dir option), else the user's data folder
  // (see DataFolder), created on first use. Throws std::runtime_error when neither can be had.
  static std::filesystem::path persistentDataPath();
  static void SetPersistentDataPath(const std::filesystem::path& folder);

  // Back to the state of a fresh start: defaults, nothing recorded, no quit request, focused,
  // no focus subscribers.
  static void Reset();
};

}  // namespace spokes
