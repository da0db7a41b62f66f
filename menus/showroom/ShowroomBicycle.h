#pragma once
// A bicycle on show in the garage: a copy of the bicycle's own template (frame, wheels and the
// rider its seat puts on it), made the first time the model is shown, with everything that rides
// switched off before it wakes. Nothing of it is simulated: no body, collider, joint, sound or
// particle is live, so it stands where it is put and turns with what it stands on, while the
// rider keeps breathing in the animator's standing pose. The copy is an object of its own at the
// scene's root (the rider finds its bicycle as the root of its hierarchy) that follows this one
// and is shown and hidden with it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace spokes {

class ShowroomBicycle : public Behaviour {
  SPOKES_COMPONENT(ShowroomBicycle)
 public:
  Ref<GameObject> bicycle;  // the bicycle template, the same one the rides spawn
  Ref<GameObject> model;    // the copy on show, once made

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;  // the copy follows this object (the turning table)
  void OnDestroy() override;

  // Switches off what would make `copy` ride (before it wakes): every component of its root (the
  // bicycle's own scripts and frame body) and, below it, bodies, colliders, joints, sound sources
  // and particles. Drawing, the rider's seat and its animation stay on.
  static void StopRiding(GameObject& copy);

 private:
  void Follow();
};

}  // namespace spokes
