#pragma once
// A headless ride of one level through the real "GamePlay" scene: sets "Mode", "CurrentLevel"
// and "CurrentVehicle" as the menus do, opens the game's first scene for its services, then
// "GamePlay" behind the loading panel, presses OK on the objective when it shows, and presses the
// riding buttons (and pause, resume, reset) as a session script says. The `spokes level` command,
// the end-to-end tests and the benchmarks ride through it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/MathTypes.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayerAutopilot.h"
#include "gameplay/SessionScript.h"
#include "riding/ai/AIDriver.h"

namespace spokes {

class SceneLoader;
class SessionScriptPlayer;

// One line of the level report.
struct LevelSample {
  double time = 0;  // game time since "GamePlay" opened
  Vector3 position{0, 0, 0};
  float speed = 0;
  int timeLeft = 0;
  int lives = 0;
  int coins = 0;
  std::string state;  // loading, objective, countdown, riding, paused, over
};

// What the autopilot did on a ride it drove.
struct AutopilotReport {
  int nodesReached = 0;      // racing-line nodes passed
  int laps = 0;              // times round the whole line
  int recoveries = 0;        // times put back on the line after being stuck or fallen
  double ridingSeconds = 0;  // game seconds from the release of the bicycle to the end or now
};

// How a computer rider of a race rode, when the race ended (or now).
struct ComputerRiderReport {
  std::string name;  // the template it was made from
  int place = 0;     // in the standings
  int nodesReached = 0;
  int recoveries = 0;  // times its driver put it back on its path
};

struct LevelOutcome {
  std::string outcome = "none";  // complete, fail or none
  int reason = -1;               // the failure's reason, -1 without one
  int coinsEarned = 0;
  std::optional<int> unlocked;               // the mode's unlock value after the ride; none in Free
  std::optional<AutopilotReport> autopilot;  // rides with the autopilot only
  // A race's end: the player's place in the standings when it ended (1 when the player won).
  std::optional<int> place;
  std::vector<ComputerRiderReport> computerRiders;  // races only, in spawn order
};

// Stores mode, level and bicycle as the menus do and asks a loading panel over the loaded scenes
// for "GamePlay". False with `error` set when the panel cannot be opened.
bool OpenGamePlay(int mode, int level, int bicycle, std::string& error);

class LevelRun {
 public:
  static constexpr double kFrameDuration = 1.0 / 60.0;

  LevelRun();
  ~LevelRun();
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;

  // Stores the choices and asks the loading panel for "GamePlay". False with `error` set when
  // the first scene or the loading panel cannot be opened.
  bool Open(int mode, int level, int bicycle, SessionScript script, std::string& error);
  // One frame: the script's presses for the current time first.
  void Frame();
  // Frames until `seconds` of real time have passed since Open.
  void RunSeconds(double seconds);

  double sinceOpen() const;  // real seconds since Open
  double gameTime() const;   // game seconds since Open
  GameManager* manager() const { return GameManager::instance.get(); }
  LevelSample Sample() const;
  LevelOutcome Outcome() const;
  // Whether the run presses OK on the objective panel once it shows (it does unless told not to).
  void SetPressesOk(bool presses) { pressesOk_ = presses; }
  // Whether the autopilot rides: once the bicycle is released it drives the level's racing line
  // by pressing the riding buttons (the script's buttons are then left alone). Set before Open.
  void SetAutopilot(bool on) { autopilot_ = on; }
  AIDriver* autopilotDriver() const { return pilot_.driver(); }
  Engine& engine() { return *engine_; }

 private:
  std::unique_ptr<Engine> engine_;
  Ref<SessionScriptPlayer> player_;
  double openedAt_ = 0, openedAtGame_ = 0;
  void DriveAutopilot();
  std::vector<ComputerRiderReport> ComputerRiders() const;

  bool pressesOk_ = true;
  bool autopilot_ = false;
  PlayerAutopilot pilot_;
  double releasedAt_ = -1, endedAt_ = -1;    // game time since Open
  std::optional<int> place_;                 // the player's place when a race ended
  std::vector<ComputerRiderReport> riders_;  // the computer riders when the race ended
  int mode_ = 0;
};

}  // namespace spokes
