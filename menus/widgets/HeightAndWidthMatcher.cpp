/*
 * Sizes a picture from its parent once: Update tries again each frame until image and parent are
 * both there, then isSetted ends the work.
 */
#include "menus/widgets/HeightAndWidthMatcher.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace spokes {

void HeightAndWidthMatcher::Update() {
  if (isSetted) return;
  if (!_image) _image = GetComponent<Image>();
  if (!_image) return;  // tried again next frame
  RectTransform* rect = _image->rectTransform();
  RectTransform* parent = rect ? rect->parentRect() : nullptr;
  if (!parent) return;
  _image->preserveAspect = true;
  // Axis 0 is the width: a parent 200 high makes the picture 200 wide.
  rect->SetSizeWithCurrentAnchors(0, parent->rectSize().y);
  isSetted = true;
}

void HeightAndWidthMatcher::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("_image", _image);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::HeightAndWidthMatcher);
