#pragma once
// The frame's meshes grouped for drawing: all the copies of one mesh with one look (the trees,
// the fence posts, the spectators of a level) become one instanced draw, each copy's matrices
// packed into one list the renderer uploads once a frame. A software renderer pays for every draw
// call about what a few hundred small triangles cost, and a level stands hundreds of copies of a
// handful of props. Chunked meshes (the ground) are drawn chunk by chunk, only the chunks in view.
// No GPU needed: the renderer draws the batches, tests inspect them.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Frustum.h"
#include "engine/render/MeshInstance.h"

namespace spokes {

class Mesh;
class Material;
struct MeshDraw;

struct MeshBatch {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;  // nullptr draws white; shadow batches leave it out
  bool mirrored = false;  // negative scale: the triangles turn the other way round on screen
  bool receiveShadows = true;
  int chunk = -1;  // of a chunked mesh, the one chunk this draw covers
  uint32_t firstInstance = 0;
  int instanceCount = 0;
  // Metres from the eye to the nearest of the batch's bounds (0 inside them, or with no eye).
  float nearest = 0;
};

class MeshBatcher {
 public:
  enum class Grouping {
    ByLook,       // one batch per mesh, material, winding and shadow receiving, in the order
                  // their first members come (so a near-to-far list stays roughly near to far)
    ByMesh,       // one batch per mesh: shadow maps, where only depth counts
    Consecutive,  // only neighbours with the same look share a batch (blended surfaces, whose
                  // far-to-near order must hold)
  };

  void Begin();  // forgets the last frame's instances
  // Appends the draws' instances and returns their batches. Chunks of chunked meshes outside
  // `view` are left out; given the eye, the rest come nearest first, so near hills hide the
  // ground behind them before it is shaded, each batch knows how near it comes, and chunks
  // beyond their mesh's coarseBeyond are drawn as their coarse stand-ins.
  std::vector<MeshBatch> Add(const std::vector<const MeshDraw*>& draws, Grouping grouping,
                             const FrustumPlanes& view, const Vector3* eye = nullptr);
  const std::vector<MeshInstance>& instances() const { return instances_; }

 private:
  struct Key {
    const Mesh* mesh;
    const Material* material;
    bool mirrored;
    bool receiveShadows;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Group {
    Key key;
    int count = 0;
    bool chunked = false;
    float nearest = 0;
  };
  static Key KeyOf(const MeshDraw& d, Grouping grouping);

  std::vector<MeshInstance> instances_;
  // Scratch, kept between calls to spare the allocations.
  std::vector<Group> groups_;
  std::vector<int> groupOf_;
  std::vector<uint32_t> next_;
  struct ChunkOrder {
    float distance;  // of its middle from the eye
    int chunk;
    float nearest;
    bool operator<(const ChunkOrder& o) const {
      return distance != o.distance ? distance < o.distance : chunk < o.chunk;
    }
  };
  std::vector<ChunkOrder> chunkOrder_;
  std::unordered_map<Key, int, KeyHash> index_;
};

}  // namespace spokes
