/*
 * Lists a text component in EnabledRegistry between OnEnable and OnDisable, and hands its fields
 * to a visitor after the base ones.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/EnabledRegistry.h"

namespace spokes {

SPOKES_REGISTER_COMPONENT(TextMesh);

// Covers destruction without a prior OnDisable, which would leave a dangling pointer registered.
TextMesh::~TextMesh() {
  EnabledRegistry<TextMesh>::Remove(this);
}

void TextMesh::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Field("text", text);
  v.Field("color", color);
  v.Field("characterSize", characterSize);
}

void TextMesh::OnEnable() {
  EnabledRegistry<TextMesh>::Add(this);
}
void TextMesh::OnDisable() {
  EnabledRegistry<TextMesh>::Remove(this);
}

}  // namespace spokes
