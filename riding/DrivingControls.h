#pragma once
// What a driver works and reads back, whoever sits on the vehicle: the computer riders' driver
// steers their light race bicycles through it, and the autopilot steers the player's own bicycle
// through it by pressing the four riding buttons. A component that can be driven implements it;
// a driver finds it among the components of its own object.
#include "engine/math/MathTypes.h"

namespace spokes {

class DrivingControls {
 public:
  virtual ~DrivingControls() = default;

  // throttle and brake 0..1, steer -1 (full left) .. +1 (full right); held until set again.
  virtual void SetDriving(float throttle, float brake, float steer) = 0;

  virtual Vector3 DrivingPosition() const = 0;
  virtual Vector3 DrivingForward() const = 0;  // unit, the way the vehicle points
  virtual float DrivingSpeed() const = 0;      // metres per second along DrivingForward
  // False when the vehicle lies on its side or has lost its way beyond riding on.
  virtual bool DrivingUpright() const = 0;
  // Puts the vehicle back, standing and at rest, at `position` facing `forward` (a stuck or
  // fallen rider recovering onto the path).
  virtual void RecoverTo(const Vector3& position, const Vector3& forward) = 0;
};

}  // namespace spokes
