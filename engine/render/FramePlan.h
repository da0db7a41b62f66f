#pragma once
// What each mesh pass of a frame draws: the casters of the two shadow maps, the opaque meshes near
// to far (so what stands on the ground hides ground pixels before they are shaded) and the
// blended ones far to near, each list culled to its pass's volume and batched. Opaque batches
// lying wholly beyond the shadows' reach are drawn as not receiving them: the shadow lookup is
// the dearest part of a pixel on software rendering, and there it would find full sun anyway.
// No GPU needed.
#include <vector>

#include "engine/render/Frustum.h"
#include "engine/render/MeshBatcher.h"

namespace spokes {

struct RenderFrame;
struct RenderStats;
struct ShadowFit;

struct FramePlan {
  std::vector<MeshBatch> farCasters, nearCasters, opaque, blended;
};

// view: the camera's frustum. farMap, nearMap: the shadow maps' fits, nullptr when the map is
// off. Counts the culled meshes and the shadow casters into stats.
FramePlan PlanFrame(const RenderFrame& frame, const FrustumPlanes& view, const ShadowFit* farMap,
                    const ShadowFit* nearMap, MeshBatcher& batcher, RenderStats& stats);

}  // namespace spokes
