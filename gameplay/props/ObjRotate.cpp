/*
 * Turns three lists of objects each frame, one list per axis, and moves the player along a list of
 * points on a key press. Both jobs run from Update but share no state: the spin depends on frame
 * time, and the skip on an index kept between presses.
 */
#include "gameplay/props/ObjRotate.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"

namespace spokes {

namespace {
constexpr float kSkipHeight = 3;  // above the point, so the player drops onto it

void Spin(const std::vector<Ref<GameObject>>& objects, const Vector3& eulers) {
  for (const auto& o : objects)
    if (o) o->transform()->Rotate(eulers);
}
}  // namespace

void ObjRotate::Start() {
  player = GameObject::FindWithTag("Player");
}

void ObjRotate::Update() {
  // Scaling by frame time makes the speeds degrees per second: 20 at a frame of 0.02 s turns 0.4
  // degrees.
  const float dt = Time::deltaTime();
  Spin(xRotate, {xSpeed * dt, 0, 0});
  Spin(yRotate, {0, ySpeed * dt, 0});
  Spin(zRotate, {0, 0, zSpeed * dt});
  if (Input::GetKeyDown(KeyCode::P)) SkipToNextCheckPoint();
}

void ObjRotate::SkipToNextCheckPoint() {
  // The player may arrive after this component started (an off-road bicycle is spawned late).
  if (!player) player = GameObject::FindWithTag("Player");
  if (!player || !checkPoints || checkPoints->childCount() == 0) return;
  // The index is an exposed field and the number of points may change, so it is brought back into
  // range before GetChild uses it.
  if (currentCheckPoint < 0 || currentCheckPoint >= static_cast<int>(checkPoints->childCount()))
    currentCheckPoint = 0;
  Transform* point = checkPoints->GetChild(static_cast<size_t>(currentCheckPoint));
  player->transform()->SetPosition(point->position() + Vector3(0, kSkipHeight, 0));
  player->transform()->SetRotation(point->rotation());
  // With 3 points, index 2 is followed by 0.
  currentCheckPoint = (currentCheckPoint + 1) % static_cast<int>(checkPoints->childCount());
}

void ObjRotate::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("xRotate", xRotate);
  v.Field("yRotate", yRotate);
  v.Field("zRotate", zRotate);
  v.Field("xSpeed", xSpeed);
  v.Field("ySpeed", ySpeed);
  v.Field("zSpeed", zSpeed);
  v.Field("checkPoints", checkPoints);
  v.Field("currentCheckPoint", currentCheckPoint);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::ObjRotate);
