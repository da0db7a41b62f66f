#include "menus/showroom/ShowroomBicycle.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Instantiate.h"

namespace spokes {

namespace {
bool Rides(const Component& c) {
  return dynamic_cast<const Rigidbody*>(&c) || dynamic_cast<const Collider*>(&c) ||
         dynamic_cast<const ConfigurableJoint*>(&c) || dynamic_cast<const AudioSource*>(&c) ||
         dynamic_cast<const ParticleSystem*>(&c);
}

void StopRidingBelow(Transform& t) {
  for (const auto& c : t.gameObject()->components())
    if (!dynamic_cast<Transform*>(c.get()) && Rides(*c)) c->SetEnabled(false);
  for (Transform* child : t.children()) StopRidingBelow(*child);
}
}  // namespace

void ShowroomBicycle::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("bicycle", bicycle);
}

void ShowroomBicycle::StopRiding(GameObject& copy) {
  for (const auto& c : copy.components())
    if (!dynamic_cast<Transform*>(c.get())) c->SetEnabled(false);
  for (Transform* child : copy.transform()->children()) StopRidingBelow(*child);
}

void ShowroomBicycle::Awake() {
  if (!bicycle) {
    Log::Error("ShowroomBicycle on '{}': field 'bicycle': no bicycle template", gameObject()->name);
    return;
  }
  // The copy is made under a stand that is still switched off, so that nothing of it wakes
  // before its riding parts are off.
  GameObject* stand = GameObject::Create("Stand", gameObject()->scene());
  stand->SetActive(false);
  stand->transform()->SetParent(transform(), false);
  GameObject* copy = Instantiate(bicycle.get(), stand->transform());
  if (!copy) return;  // Instantiate has said why
  copy->name = bicycle->name;
  StopRiding(*copy);
  model = copy;
  // The rider finds its bicycle as the root of its hierarchy: the copy stands on its own and
  // follows this object.
  copy->transform()->SetParent(nullptr, false);
  Follow();
  Destroy(stand);
}

void ShowroomBicycle::Follow() {
  if (model)
    model->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
}

void ShowroomBicycle::OnEnable() {
  if (model) model->SetActive(true);
  Follow();
}

void ShowroomBicycle::OnDisable() {
  if (model) model->SetActive(false);
}

void ShowroomBicycle::LateUpdate() {
  Follow();
}

void ShowroomBicycle::OnDestroy() {
  if (model) Destroy(model.get());
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::ShowroomBicycle);
