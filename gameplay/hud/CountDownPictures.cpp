#include "gameplay/hud/CountDownPictures.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

void CountDownPictures::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("showAt", showAt);
}

int CountDownPictures::PictureAt(float elapsed) const {
  int shown = -1;
  for (size_t i = 0; i < showAt.size(); ++i)
    if (elapsed >= showAt[i]) shown = static_cast<int>(i);
  return shown;
}

void CountDownPictures::OnEnable() {
  elapsed_ = 0;
  Update();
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
