#include "riding/camera/BicycleCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/math/Euler.h"
#include "engine/math/Mathf.h"
#include "engine/physics/DrawnPoses.h"
#include "riding/camera/BicycleLookup.h"

namespace spokes {

void BicycleCamera::PostStart() {
  perfectMouseLook = GetComponent<PerfectMouseLook>();
  Transform* bicycle = BicycleLookup::FindBicycleRoot();
  if (!bicycle) return;  // not spawned yet; the session calls again once it is
  if (!stuntCamera) {
    target = bicycle;
    return;
  }
  Vector3 center;
  if (!BicycleLookup::ColliderCenter(*bicycle, center)) {
    Log::Error("BicycleCamera: bicycle '{}' has no box collider to frame; following its root",
               bicycle->gameObject()->name);
    target = bicycle;
    return;
  }
  // The follow point sits where the bicycle pivots in stunt flight; lowering both heights by its
  // height above the root keeps the framing as configured. It takes the bicycle's orientation, so
  // the camera chases the bicycle's heading whichever way the bicycle was spawned.
  GameObject* follow = GameObject::Create("Follow", bicycle->gameObject()->scene());
  follow->transform()->SetParent(bicycle, false);
  follow->transform()->SetPosition(bicycle->position() + center);
  target = follow->transform();
  height -= center.y;
  lookAtHeight -= center.y;
}

void BicycleCamera::LateUpdate() {
  if (!target || !perfectMouseLook) {
    if (!reportedMissing_)
      Log::Warn("BicycleCamera on '{}': no {} to chase with", gameObject()->name,
                target ? "PerfectMouseLook" : "target");
    reportedMissing_ = true;
    return;
  }
  reportedMissing_ = false;
  Transform* camera = transform();
  // The chase follows the bicycle where it is drawn (between physics steps), not where the last
  // step left it; otherwise the bicycle would shake against the view.
  Vector3 targetPosition;
  Quaternion targetRotation;
  DrawnPoses::Of(*target, targetPosition, targetRotation);
  const float dt = Time::deltaTime();

  wantedHeight = targetPosition.y + height;
  currentHeight = camera->position().y;
  wantedRotationAngle = EulerAngles(targetRotation).y;
  currentRotationAngle = camera->eulerAngles().y;
  // A camera placed in front of the target (negative distance) looks back at it: its own heading is
  // the chase angle turned round. Without this the chase would swing it from side to side.
  if (usedDistance < 0) currentRotationAngle += 180;
  if (!perfectMouseLook->movement) {
    currentRotationAngle = Mathf::SmoothDampAngle(currentRotationAngle, wantedRotationAngle,
                                                  yVelocity, rotationSnapTime, dt);
  }
  // Eased with the physics step, not the frame time: the height follows at the same pace whatever
  // the frame rate.
  currentHeight = Mathf::Lerp(currentHeight, wantedHeight, heightDamping * Time::fixedDeltaTime());
  usedDistance = Mathf::SmoothDampAngle(usedDistance, distance, zVelocity, 0.1f, dt);

  wantedPosition = Vector3{targetPosition.x, currentHeight, targetPosition.z} +
                   AngleAxis(currentRotationAngle, Vec3::up) * Vector3{0, 0, -usedDistance};
  camera->SetPosition(wantedPosition);
  camera->LookAt(targetPosition + lookAtVector);
  lookAtVector = {0, lookAtHeight, 0};
}

void BicycleCamera::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("target", target);
  v.Field("stuntCamera", stuntCamera);
  v.Field("distance", distance);
  v.Field("height", height);
  v.Field("heightDamping", heightDamping);
  v.Field("lookAtHeight", lookAtHeight);
  v.Field("rotationSnapTime", rotationSnapTime);
  v.Field("perfectMouseLook", perfectMouseLook);
}

SPOKES_REGISTER_COMPONENT(BicycleCamera, [](TypeBuilder<BicycleCamera>& t) {
  t.Method("PostStart", &BicycleCamera::PostStart);
});

}  // namespace spokes
