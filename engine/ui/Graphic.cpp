/*
 * Holds the hit testing and mesh building that UI elements share. Both start from the geometry of
 * the object's RectTransform; a subclass supplies the triangles through PopulateMesh and can
 * narrow hits through AcceptsHit. Drawing goes from local triangles through mesh effects and tint
 * to window pixels, in that order.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/MeshModifier.h"
#include "engine/ui/RectTransform.h"

namespace spokes {

SPOKES_REGISTER_COMPONENT(Graphic);

void Graphic::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Field("color", color);
  v.Field("raycastTarget", raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

bool Graphic::Raycast(Vector2 screen) const {
  if (!raycastTarget || !isActiveAndEnabled()) return false;
  const RectTransform* rt = rectTransform();
  return rt && Raycast(screen, rt->geometry());
}

bool Graphic::Raycast(Vector2 screen, const RectGeometry& g) const {
  if (!raycastTarget || !isActiveAndEnabled()) return false;
  const auto local = g.ScreenToLocal(screen);
  // Rejecting empty sizes here also keeps the division below from dividing by zero.
  if (!local || g.size().x <= 0 || g.size().y <= 0) return false;
  const Vector2 uv = (*local - g.localMin()) / g.size();
  if (uv.x < 0 || uv.x > 1 || uv.y < 0 || uv.y > 1) return false;
  if (hitTestMask && !hitTestMask(uv)) return false;
  return AcceptsHit(*local, g);
}

void Graphic::BuildScreenMesh(UiMesh& out) const {
  out.Clear();
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const RectGeometry geometry = rt->geometry();
  PopulateMesh(out, geometry);
  if (out.vertices.empty()) return;
  // Effects run in the order of the component list, each working on the vertices the one before it
  // left.
  for (const auto& c : gameObject()->components()) {
    auto* effect = dynamic_cast<IMeshModifier*>(c.get());
    if (!effect || !c->isActiveAndEnabled() || c->IsDestroyPending()) continue;
    RunHook(c.get(), "ModifyMesh", [&] { effect->ModifyMesh(out.vertices); });
  }
  for (Vertex2D& v : out.vertices)
    v.color = {v.color.r * tint_.r, v.color.g * tint_.g, v.color.b * tint_.b, v.color.a * tint_.a};
  // Conversion comes last because mesh effects expect local units with y up.
  out.ToScreen(geometry);
}

}  // namespace spokes
