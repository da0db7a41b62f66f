#pragma once
// Plays a session script on the running gameplay scene as a player would: holds the riding
// buttons the script holds while they are on the screen (pointers through the UI), presses OK on
// the objective once it shows, and pauses, resumes or resets at the script's times. It lives on
// an object that survives scene changes, so one script carries over the loading screen. Script
// time is real time since the component started, so a paused ride resumes.
#include "engine/core/Component.h"
#include "gameplay/SessionScript.h"

namespace spokes {

class SessionScriptPlayer : public Behaviour {
  SPOKES_COMPONENT(SessionScriptPlayer)
 public:
  SessionScript script;
  bool pressesOk = true;  // press OK on the objective panel when it shows

  void Awake() override;
  void Update() override;

  // What the script does at `t` seconds of script time; Update calls it with the current time.
  void Apply(double t);
  double startedAt() const { return startedAt_; }

 private:
  void PressButtons(double t);
  void RunActions(double t);
  void PressOkWhenShown();

  double startedAt_ = 0;
  size_t nextAction_ = 0;
  unsigned held_ = 0;
  bool okPressed_ = false;
};

}  // namespace spokes
