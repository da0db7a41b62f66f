#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasScale.h"
#include "engine/ui/UiSystem.h"

namespace spokes {

SPOKES_REGISTER_COMPONENT(Canvas);

void Canvas::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Field("referenceResolution", referenceResolution);
  v.Field("matchWidthOrHeight", matchWidthOrHeight);
  v.Field("sortingOrder", sortingOrder);
}

float Canvas::scaleFactor() const {
  return CanvasScaleFactor(screenSize(), referenceResolution, matchWidthOrHeight);
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

Vector2 Canvas::screenSize() {
  if (Engine* e = Engine::CurrentOrNull())
    if (UiSystem* ui = e->GetSystem<UiSystem>()) return ui->screenSize();
  return {1280, 720};
}

}  // namespace spokes
