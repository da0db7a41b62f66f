/*
 * Keeps one process-wide list of enabled canvases with a version counter, and derives a canvas's
 * scale from the current window size. OnEnable adds to the list, while OnDisable and the
 * destructor both remove through Unlist. The list holds plain pointers, so the destructor's
 * removal is what keeps a freed canvas out of it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasScale.h"
#include "engine/ui/UiSystem.h"

namespace spokes {

SPOKES_REGISTER_COMPONENT(Canvas);

namespace {
struct EnabledCanvases {
  std::vector<Canvas*> list;
  uint64_t version = 1;
};
EnabledCanvases& Enabled() {
  static EnabledCanvases enabled;
  return enabled;
}
void Unlist(Canvas* c) {
  EnabledCanvases& e = Enabled();
  // The version moves only when something was erased, so a destructor that follows OnDisable
  // changes nothing: one enable and one disable take it from 1 to 3.
  if (std::erase(e.list, c) > 0) ++e.version;
}
}  // namespace

// A canvas freed with its scene, or by a test's engine going away, may get no OnDisable.
Canvas::~Canvas() {
  Unlist(this);
}

void Canvas::OnEnable() {
  EnabledCanvases& e = Enabled();
  if (std::find(e.list.begin(), e.list.end(), this) != e.list.end()) return;
  e.list.push_back(this);
  ++e.version;
}

void Canvas::OnDisable() {
  Unlist(this);
}

const std::vector<Canvas*>& Canvas::enabledCanvases() {
  return Enabled().list;
}

uint64_t Canvas::enabledCanvasesVersion() {
  return Enabled().version;
}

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
  // Starts at the parent, so the canvas does not find itself.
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
