/*
 * Sorts a list of draws into groups, packs their matrices side by side and describes each run as a
 * batch. Add works in three passes: assign each draw to a group, lay the groups out in instances_,
 * then emit one batch per group, or one per visible chunk. Begin comes before a frame's first Add;
 * later Adds append, so firstInstance counts from the start of the whole frame's list.
 */
#include "engine/render/MeshBatcher.h"

#include <algorithm>
#include <functional>

#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"

namespace spokes {

namespace {

// Distance to the sphere's surface, not its middle: a centre 12 away with radius 5 gives 7, and an
// eye inside gives 0.
float NearestOf(const WorldSphere& s, const Vector3* eye) {
  return eye ? std::max(0.0f, glm::distance(s.center, *eye) - s.radius) : 0.0f;
}

}  // namespace

// Multiplying by 4 leaves the two lowest bits free for the flags, so looks differing only in those
// hash apart.
size_t MeshBatcher::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>()(k.mesh);
  h = h * 31 + std::hash<const void*>()(k.material);
  return h * 4 + (k.mirrored ? 2 : 0) + (k.receiveShadows ? 1 : 0);
}

MeshBatcher::Key MeshBatcher::KeyOf(const MeshDraw& d, Grouping grouping) {
  // Blanking the look lets every unchunked copy of a mesh share one key; the batches then carry no
  // material and both flags false.
  if (grouping == Grouping::ByMesh) return {d.mesh, nullptr, false, false};
  // Negative when an odd number of axes is flipped: scale (-1, 1, 1) is mirrored, (-1, -1, 1) is a
  // plain rotation.
  const bool mirrored = glm::determinant(glm::mat3(d.model)) < 0;
  return {d.mesh, d.material, mirrored, d.receiveShadows};
}

void MeshBatcher::Begin() {
  instances_.clear();
}

std::vector<MeshBatch> MeshBatcher::Add(const std::vector<const MeshDraw*>& draws,
                                        Grouping grouping, const FrustumPlanes& view,
                                        const Vector3* eye) {
  groups_.clear();
  groupOf_.assign(draws.size(), -1);
  index_.clear();
  for (size_t i = 0; i < draws.size(); ++i) {
    const MeshDraw& d = *draws[i];
    const Key key = KeyOf(d, grouping);
    const bool chunked = !d.mesh->chunks.empty();
    int g = -1;
    // Only the last group may be joined, so looks A A B A make three batches here and two under
    // ByLook.
    if (!chunked && grouping == Grouping::Consecutive) {
      if (!groups_.empty() && !groups_.back().chunked && groups_.back().key == key)
        g = static_cast<int>(groups_.size()) - 1;
    } else if (!chunked) {
      auto it = index_.find(key);
      if (it != index_.end()) g = it->second;
    }
    const float nearest = chunked ? 0.0f : NearestOf(Frustum::BoundsOf(d), eye);
    if (g < 0) {
      g = static_cast<int>(groups_.size());
      groups_.push_back({key, 0, chunked, nearest});
      if (!chunked && grouping != Grouping::Consecutive) index_.emplace(key, g);
    }
    Group& group = groups_[static_cast<size_t>(g)];
    ++group.count;
    group.nearest = std::min(group.nearest, nearest);
    groupOf_[i] = g;
  }

  // Each group's instances side by side, in the order of the draws within it.
  const auto start = static_cast<uint32_t>(instances_.size());
  // Running totals give each group its first slot: counts 2, 3, 1 after 10 existing instances
  // start at 10, 12 and 15, and the list grows to 16.
  next_.resize(groups_.size());
  uint32_t end = start;
  for (size_t g = 0; g < groups_.size(); ++g) {
    next_[g] = end;
    end += static_cast<uint32_t>(groups_[g].count);
  }
  instances_.resize(end);
  for (size_t i = 0; i < draws.size(); ++i)
    instances_[next_[static_cast<size_t>(groupOf_[i])]++] = MeshInstance::Of(draws[i]->model);

  std::vector<MeshBatch> batches;
  batches.reserve(groups_.size());
  uint32_t first = start;
  for (const Group& g : groups_) {
    MeshBatch b{g.key.mesh, g.key.material, g.key.mirrored, g.key.receiveShadows,
                -1,         first,          g.count,        g.nearest};
    if (!g.chunked) {
      batches.push_back(b);
    } else {
      // A chunked draw never shares its group, so the group's first instance is its only one.
      const Matrix4x4& model = instances_[first].model;
      const std::vector<Mesh::Chunk>& chunks = g.key.mesh->chunks;
      chunkOrder_.clear();
      const float coarseBeyond = g.key.mesh->coarseBeyond;
      for (size_t c = 0; c < chunks.size(); ++c) {
        if (chunks[c].standIn) continue;
        const WorldSphere sphere =
            Frustum::BoundsOf(model, chunks[c].boundsMin, chunks[c].boundsMax);
        if (!Frustum::SphereVisible(view, sphere)) continue;
        // With coarseBeyond 200, a chunk centred 250 away with radius 40 comes within 210 and goes
        // coarse; with radius 60 it comes within 190 and stays full.
        const float nearest = NearestOf(sphere, eye);
        // Far ground in fewer triangles; without an eye (the shadow maps) always the full one.
        const bool coarse =
            eye && coarseBeyond > 0 && chunks[c].coarse >= 0 && nearest > coarseBeyond;
        chunkOrder_.push_back({eye ? glm::distance(sphere.center, *eye) : 0,
                               coarse ? chunks[c].coarse : static_cast<int>(c), nearest});
      }
      if (eye) std::sort(chunkOrder_.begin(), chunkOrder_.end());
      for (const ChunkOrder& c : chunkOrder_) {
        b.chunk = c.chunk;
        b.nearest = c.nearest;
        batches.push_back(b);
      }
    }
    // Moves on even if every chunk was culled, because the instance still holds its slot.
    first += static_cast<uint32_t>(g.count);
  }
  return batches;
}

}  // namespace spokes
