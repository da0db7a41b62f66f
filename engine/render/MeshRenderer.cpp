/*
 * Keeps the renderer listed in the registry while it is enabled and finds its mesh on first
 * request. tried_ separates "not built yet" from "built and failed", so a bad description is not
 * rebuilt and logged on every call.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/render/EnabledRegistry.h"

namespace spokes {

SPOKES_REGISTER_COMPONENT(MeshRenderer);

// Removed here too, so the registry keeps no pointer to a destroyed renderer.
MeshRenderer::~MeshRenderer() {
  EnabledRegistry<MeshRenderer>::Remove(this);
}

void MeshRenderer::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Field("mesh", mesh);
  v.Field("material", material);
  v.Field("castShadows", castShadows);
  v.Field("receiveShadows", receiveShadows);
}

void MeshRenderer::OnEnable() {
  EnabledRegistry<MeshRenderer>::Add(this);
}
void MeshRenderer::OnDisable() {
  EnabledRegistry<MeshRenderer>::Remove(this);
}

const Mesh* MeshRenderer::resolvedMesh() {
  if (!tried_) {
    tried_ = true;
    if (!mesh.empty()) {
      std::string error;
      resolved_ = mesh.Build(error);
      if (!resolved_) {
        Log::Error("MeshRenderer on '{}': mesh {}", gameObject() ? gameObject()->name : "?", error);
      }
    }
  }
  return resolved_.get();
}

// Marking it tried keeps resolvedMesh from building the description over m, even when m is null.
void MeshRenderer::SetMesh(std::shared_ptr<Mesh> m) {
  resolved_ = std::move(m);
  tried_ = true;
}

// Also drops a mesh given through SetMesh; the next request builds from the description.
void MeshRenderer::RefreshMesh() {
  resolved_.reset();
  tried_ = false;
}

}  // namespace spokes
