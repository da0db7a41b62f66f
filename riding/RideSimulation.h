#pragma once
// A headless ride on a test track: an engine with physics, the track's scene, and one or more
// bicycles from their templates, each driven through its own four riding buttons by a ride
// script. The ride report, the ride tests and the benchmarks all ride through this.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/MathTypes.h"
#include "riding/BicycleController.h"
#include "riding/MobileButtonHandler.h"
#include "riding/RideScript.h"

namespace spokes {

// One line of the ride report.
struct RideSample {
  double time = 0;
  Vector3 position{0, 0, 0};
  float speed = 0;         // |velocity| of the frame
  float forwardSpeed = 0;  // along the frame's forward axis (negative when rolling backward)
  float heading = 0;       // 0..360
  float pitch = 0;         // -180..180, positive nose down
  float roll = 0;          // -180..180, positive leaning left
  bool isAirborne = false;
  bool stuntMode = false;
  int impactFrames = 0;
  float crankSpeed = 0;
  bool operator==(const RideSample&) const = default;
};

class RideSimulation {
 public:
  static constexpr double kFrameDuration = 1.0 / 60.0;  // headless frames repeat exactly

  RideSimulation();
  ~RideSimulation();
  RideSimulation(const RideSimulation&) = delete;
  RideSimulation& operator=(const RideSimulation&) = delete;

  // Loads content/scenes/<track>.json; it must hold an object named "Start".
  bool LoadTrack(const std::string& track, std::string& error);
  // Spawns bicycle template `bicycleIndex` at the start, moved by `offset` in the start's axes,
  // with four new riding buttons wired into its mobileControls. nullptr (and `error`) on failure.
  BicycleController* AddRider(int bicycleIndex, RideScript script, std::string& error,
                              const Vector3& offset = {0, 0, 0});
  // Presses and releases every rider's buttons as its script says for the current game time,
  // then runs one frame.
  void Frame();
  void RunSeconds(double seconds);

  double time() const;
  size_t riderCount() const { return riders_.size(); }
  BicycleController& bicycle(size_t rider = 0) const { return *riders_.at(rider).bicycle; }
  MobileButtonHandler& button(size_t rider, RideButton which) const;
  RideSample Sample(size_t rider = 0) const;
  Engine& engine() { return *engine_; }

 private:
  struct Rider {
    Ref<BicycleController> bicycle;
    RideScript script;
    Ref<MobileButtonHandler> forward, backward, right, left;
    unsigned held = 0;
  };
  void PressScripted(Rider& rider, double time);

  std::unique_ptr<Engine> engine_;
  Ref<Transform> start_;
  std::vector<Rider> riders_;
};

// The template path of bicycle number `index`.
std::string BicycleTemplatePath(int index);

}  // namespace spokes
