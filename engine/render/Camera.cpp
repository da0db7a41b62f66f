/*
 * Keeps enabled cameras listed in EnabledRegistry and turns a camera's transform and lens fields
 * into matrices. OnEnable adds the camera, OnDisable and the destructor remove it, and main()
 * searches that list on each call instead of caching a choice. The matrix methods and
 * WorldToScreenPoint read the transform, fields and screen size afresh and leave the maths to
 * CameraMath.
 */
#include "engine/render/Camera.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/CameraMath.h"
#include "engine/render/EnabledRegistry.h"
#include "engine/render/Screen.h"

namespace spokes {

SPOKES_REGISTER_COMPONENT(Camera);

Camera::~Camera() {
  EnabledRegistry<Camera>::Remove(this);
}

void Camera::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Field("fieldOfView", fieldOfView);
  v.Field("nearClipPlane", nearClipPlane);
  v.Field("farClipPlane", farClipPlane);
  v.Field("backgroundColor", backgroundColor);
  v.Field("clearFlags", clearFlags);
  v.Field("depth", depth);
}

void Camera::OnEnable() {
  EnabledRegistry<Camera>::Add(this);
}
void Camera::OnDisable() {
  EnabledRegistry<Camera>::Remove(this);
}

Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : EnabledRegistry<Camera>::items()) {
    if (!c->isActiveAndEnabled() || c->IsDestroyPending()) continue;
    // The strict comparison keeps the earlier camera on a tie: depths 0, 2, 2 give the second one.
    if (!best || c->depth > best->depth) best = c;
  }
  return best;
}

Matrix4x4 Camera::viewMatrix() const {
  return CameraMath::View(transform()->position(), transform()->rotation());
}

Matrix4x4 Camera::projectionMatrix() const {
  return CameraMath::Perspective(fieldOfView, Screen::aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return CameraMath::WorldToScreen(viewMatrix(), projectionMatrix(),
                                   Vector2(Screen::width(), Screen::height()), world);
}

}  // namespace spokes
