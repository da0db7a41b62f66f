/*
 * Accumulates smoothed pointer drags into an angle offset and applies it to a resting direction.
 * While the offset is live it sets movement; with autoRotate, once the smoothed drag dies out, the
 * current view becomes the new resting direction and movement clears.
 */
#include "riding/camera/PerfectMouseLook.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/math/Euler.h"
#include "engine/math/Mathf.h"

namespace spokes {

void PerfectMouseLook::RestFromCurrentRotation() {
  const Vector3 e = transform()->localEulerAngles();
  targetDirection = {e.x, e.y};
}

void PerfectMouseLook::Start() {
  RestFromCurrentRotation();
}

void PerfectMouseLook::LateUpdate() {
  const Quaternion resting = Euler(targetDirection.x, targetDirection.y, 0);
  // Scaling by smoothing offsets the 1 / smoothing step below. With sensitivity 2 and smoothing 3,
  // a steady axis of 1 aims at 6 and moves 2 in the first frame, then about 3.3. Neither smoothing
  // component may be zero.
  const Vector2 drag{Input::GetAxisRaw("Mouse X") * sensitivity.x * smoothing.x,
                     Input::GetAxisRaw("Mouse Y") * sensitivity.y * smoothing.y};
  _smoothMouse.x = Mathf::Lerp(_smoothMouse.x, drag.x, 1 / smoothing.x);
  _smoothMouse.y = Mathf::Lerp(_smoothMouse.y, drag.y, 1 / smoothing.y);
  _mouseAbsolute += _smoothMouse;

  if (glm::dot(_smoothMouse, _smoothMouse) < 1e-10f && autoRotate) {
    // The pointer has stopped: rest where the drag left the camera and let the chase take over.
    RestFromCurrentRotation();
    // The new resting direction already contains the drag, so keeping the offset would apply it
    // twice.
    _mouseAbsolute = {0, 0};
    movement = false;
    return;
  }
  movement = true;
  // The range is split evenly about the rest: 180 allows 90 degrees each way.
  if (clampInDegrees.x < 360)
    _mouseAbsolute.x =
        Mathf::Clamp(_mouseAbsolute.x, -clampInDegrees.x * 0.5f, clampInDegrees.x * 0.5f);
  if (clampInDegrees.y < 360)
    _mouseAbsolute.y =
        Mathf::Clamp(_mouseAbsolute.y, -clampInDegrees.y * 0.5f, clampInDegrees.y * 0.5f);

  Transform* t = transform();
  // Rebuilt from the resting rotation each frame, so rounding does not pile up. The heading then
  // turns about world up, expressed in the camera's pitched axes, which keeps the horizon level.
  t->SetLocalRotation(AngleAxis(-_mouseAbsolute.y, resting * Vec3::right) * resting);
  const Vector3 upInCameraAxes = t->InverseTransformDirection(Vec3::up);
  t->SetLocalRotation(t->localRotation() * AngleAxis(_mouseAbsolute.x, upInCameraAxes));
}

void PerfectMouseLook::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("clampInDegrees", clampInDegrees);
  v.Field("sensitivity", sensitivity);
  v.Field("smoothing", smoothing);
  v.Field("targetDirection", targetDirection);
  v.Field("autoRotate", autoRotate);
  v.Field("movement", movement);
}

SPOKES_REGISTER_COMPONENT(PerfectMouseLook);

}  // namespace spokes
