#pragma once
// Draws a mesh at its object's transform with a shared material. The mesh comes from the `mesh`
// description (a procedural shape or a named mesh) or is set in code with SetMesh().
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshDescription.h"

namespace spokes {

class MeshRenderer : public Component {
  SPOKES_COMPONENT(MeshRenderer)
 public:
  ~MeshRenderer() override;

  MeshDescription mesh;
  std::shared_ptr<Material> material;  // shared: recolouring it recolours every user
  bool castShadows = true;
  bool receiveShadows = true;

  // The mesh drawn: built from the description on first use (logged once if it cannot be).
  const Mesh* resolvedMesh();
  // Draws this mesh instead of the description's (terrain and other generated geometry).
  void SetMesh(std::shared_ptr<Mesh> m);
  // Call after changing `mesh` in code so the shape is built again.
  void RefreshMesh();

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<Mesh> resolved_;
  bool tried_ = false;  // the description was built (or failed) already
};

}  // namespace spokes
