/*
 * Checks 2D triangle lists and queues them while capturing is on. Submit copies good batches into
 * one file-wide queue, TakeBatches hands that queue over and leaves it empty, and switching
 * capturing off drops whatever is still waiting.
 */
#include "engine/render/Draw2D.h"

#include "engine/log/Log.h"

namespace spokes::Draw2D {

namespace {
bool gCapturing = false;
std::vector<Draw2DBatch> gQueue;
}  // namespace

bool Submit(const std::vector<Vertex2D>& vertices, const std::vector<uint32_t>& indices,
            const Texture* texture, std::optional<Rect> clip) {
  if (indices.size() % 3 != 0) {
    Log::Error("Draw2D::Submit: {} indices do not make whole triangles", indices.size());
    return false;
  }
  for (uint32_t i : indices) {
    if (i >= vertices.size()) {
      Log::Error("Draw2D::Submit: index {} points past the {} vertices", i, vertices.size());
      return false;
    }
  }
  // Comes after the index checks, so bad geometry is reported even when nothing is being captured.
  if (!gCapturing || indices.empty()) return true;
  if (clip && (clip->width <= 0 || clip->height <= 0)) return true;  // nothing visible
  gQueue.push_back(Draw2DBatch{vertices, indices, texture, clip});
  return true;
}

void SetCapturing(bool capturing) {
  gCapturing = capturing;
  if (!capturing) gQueue.clear();
}

bool capturing() {
  return gCapturing;
}

std::vector<Draw2DBatch> TakeBatches() {
  std::vector<Draw2DBatch> out;
  out.swap(gQueue);
  return out;
}

}  // namespace spokes::Draw2D
