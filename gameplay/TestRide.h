#pragma once
// The test ride: until the full gameplay session exists, this is what `./play` opens. It adds a
// test track to the scene, spawns the chosen bicycle at the track's "Start", hands it the four
// riding buttons of the scene, points the chase camera at it and shows its state in the debug
// overlay (F1).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/debug/DebugPanel.h"
#include "riding/BicycleController.h"
#include "riding/MobileButtonHandler.h"
#include "riding/RideScript.h"
#include "riding/camera/BicycleCamera.h"

namespace spokes {

class TestRide : public Behaviour {
  SPOKES_COMPONENT(TestRide)
 public:
  std::string track = "TrackRamp";  // the test track's scene, added to this one
  int bicycle = -1;                 // template number; -1: the stored "CurrentVehicle"
  Ref<MobileButtonHandler> forward, backward, right, left;
  Ref<BicycleCamera> chaseCamera;

  // Set from the command line (--bicycle, --track); they win over the scene's values.
  static inline int bicycleOverride = -1;
  static inline std::string trackOverride;
  // Set from the command line (--script): the ride presses its buttons as the script says.
  static inline std::optional<RideScript> scriptOverride;

  Ref<BicycleController> rider;  // the spawned bicycle, once the track is there

  void Start() override;
  void Fields(FieldVisitor& v) override;
  int ChosenBicycle() const;

 private:
  Routine LoadTrackAndSpawn();
  void Spawn();
  void AddDebugRows();
  std::vector<DebugPanel::RowHandle> rows_;
};

}  // namespace spokes
