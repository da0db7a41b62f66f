/*
 * Decides in one walk over the frame's meshes which passes draw each one, then orders and batches
 * the lists. The camera and each shadow map cull separately, so one mesh can land in several lists
 * or in none. The lists hold pointers into the frame's meshes, which must stay in place while the
 * plan is made.
 */
#include "engine/render/FramePlan.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/ShadowFit.h"

namespace spokes {

namespace {

struct Sorted {
  const MeshDraw* draw;
  float distance;
};

std::vector<const MeshDraw*> InOrder(const std::vector<Sorted>& sorted) {
  std::vector<const MeshDraw*> draws;
  draws.reserve(sorted.size());
  for (const Sorted& s : sorted) draws.push_back(s.draw);
  return draws;
}

}  // namespace

FramePlan PlanFrame(const RenderFrame& f, const FrustumPlanes& view, const ShadowFit* farMap,
                    const ShadowFit* nearMap, MeshBatcher& batcher, RenderStats& stats) {
  FramePlan plan;
  batcher.Begin();
  FrustumPlanes farBox{}, nearBox{};
  if (farMap) farBox = Frustum::PlanesOf(farMap->viewProjection);
  if (nearMap) nearBox = Frustum::PlanesOf(nearMap->viewProjection);
  // The part of the view each map shadows: a caster whose shadow cannot fall into it (behind
  // the camera with the sun ahead, off to the side the sun shines away from) is not drawn.
  const Vector3 forward = f.camera.rotation * Vector3(0, 0, 1);
  const Vector3 shadowWay = f.light.direction;
  // With the map off, the reach of 0 is only a filler: the slice is read behind a check of the
  // same pointer.
  const FrustumPlanes farSlice =
      Frustum::WithFar(view, f.camera.position, forward, farMap ? farMap->reach : 0);
  const FrustumPlanes nearSlice =
      Frustum::WithFar(view, f.camera.position, forward, nearMap ? nearMap->reach : 0);
  std::vector<const MeshDraw*> farCasters, nearCasters;
  std::vector<Sorted> opaque, blended;
  for (const MeshDraw& d : f.meshes) {
    if (!d.mesh || (d.material && d.material->invisible())) continue;
    const WorldSphere s = Frustum::BoundsOf(d);
    const bool transparent = d.material && d.material->transparent();
    if (d.castShadows && !transparent) {
      // A caster must lie in the map's box and its shadow, swept along the light, must be able to
      // reach the visible slice.
      if (farMap && Frustum::SphereVisible(farBox, s) &&
          Frustum::SweepVisible(farSlice, s, shadowWay))
        farCasters.push_back(&d);
      if (nearMap && Frustum::SphereVisible(nearBox, s) &&
          Frustum::SweepVisible(nearSlice, s, shadowWay))
        nearCasters.push_back(&d);
    }
    // Stands after the caster tests because an object outside the view can still throw a shadow
    // into it. Such a mesh counts both as culled and as a caster.
    if (!Frustum::SphereVisible(view, s)) {
      ++stats.culled;
      continue;
    }
    const float distance = glm::distance(s.center, f.camera.position);
    if (transparent) {
      blended.push_back({&d, distance});
    } else {
      // By the far side of each object, so big things (the ground) come after what stands on
      // them.
      opaque.push_back({&d, distance + s.radius});
    }
  }
  // A mesh drawn into both maps counts twice.
  stats.shadowCasters += static_cast<int>(farCasters.size() + nearCasters.size());
  std::sort(opaque.begin(), opaque.end(),
            [](const Sorted& a, const Sorted& b) { return a.distance < b.distance; });
  std::sort(blended.begin(), blended.end(),
            [](const Sorted& a, const Sorted& b) { return a.distance > b.distance; });
  using G = MeshBatcher::Grouping;
  if (farMap) plan.farCasters = batcher.Add(farCasters, G::ByMesh, farBox);
  if (nearMap) plan.nearCasters = batcher.Add(nearCasters, G::ByMesh, nearBox);
  plan.opaque = batcher.Add(InOrder(opaque), G::ByLook, view, &f.camera.position);
  if (farMap) {
    for (MeshBatch& b : plan.opaque)
      b.receiveShadows = b.receiveShadows && b.nearest < farMap->reach;
  }
  // Blending depends on draw order, so this list asks for Consecutive grouping to go with its
  // far-to-near sort.
  plan.blended = batcher.Add(InOrder(blended), G::Consecutive, view);
  return plan;
}

}  // namespace spokes
