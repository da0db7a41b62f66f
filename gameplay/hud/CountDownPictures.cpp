/*
 * Counts game time from the moment its object is enabled and keeps at most one child active, the
 * one PictureAt picks.
 */
#include "gameplay/hud/CountDownPictures.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

void CountDownPictures::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("showAt", showAt);
  v.Field("hideWhileShown", hideWhileShown);
}

int CountDownPictures::PictureAt(float elapsed) const {
  int shown = -1;
  for (size_t i = 0; i < showAt.size(); ++i)
    if (elapsed >= showAt[i]) shown = static_cast<int>(i);
  return shown;
}

void CountDownPictures::OnEnable() {
  elapsed_ = 0;
  for (const Ref<GameObject>& go : hideWhileShown) {
    // Objects that were already inactive are not recorded, so OnDisable does not show something
    // that was hidden for another reason.
    if (!go || !go->activeSelf()) continue;
    go->SetActive(false);
    hidden_.push_back(go);
  }
  // Sets the children at once, so the one left active by an earlier showing does not linger.
  Update();
}

void CountDownPictures::OnDisable() {
  for (const Ref<GameObject>& go : hidden_)
    if (go) go->SetActive(true);
  hidden_.clear();
}

void CountDownPictures::Update() {
  elapsed_ += Time::deltaTime();
  const int shown = PictureAt(elapsed_);
  Transform* t = transform();
  for (size_t i = 0; i < t->childCount(); ++i)
    t->GetChild(i)->gameObject()->SetActive(static_cast<int>(i) == shown);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::CountDownPictures);
