#pragma once
// Rides the test ride from a ride script ("0:forward;4:forward+right;8:none", the ride report's
// format) by pressing the on-screen riding buttons as a player would: a pointer goes down on the
// middle of each button the script holds and comes up when it lets go, through the UI. Script
// time starts when the bicycle is on the track. Each step is logged with where the bicycle is,
// for demos, captures and checks.
#include "engine/core/Component.h"
#include "riding/MobileButtonHandler.h"
#include "riding/RideScript.h"

namespace spokes {

class TestRide;

class TestRideScript : public Behaviour {
  SPOKES_COMPONENT(TestRideScript)
 public:
  RideScript script;
  Ref<TestRide> ride;

  void Update() override;

  // The pointer id the script presses a button with; far from the mouse's and the fingers'.
  static constexpr int kPointerBase = 1000;

 private:
  void Press(const Ref<MobileButtonHandler>& button, int index, bool down);
  void LogStep(double time, unsigned buttons) const;

  double startTime_ = -1;  // game time when the bicycle was first there
  unsigned held_ = 0;
  std::size_t nextStep_ = 0;
};

}  // namespace spokes
