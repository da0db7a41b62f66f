#pragma once
// The 2D overlay: screen-space triangles that the UI (and anything else drawing on top of the
// world) submits during a frame. The renderer draws them after the 3D scene, in submission order,
// with alpha blending, then empties the queue. Without a renderer (headless runs) submissions are
// checked and dropped, so UI code runs unchanged in tests.
//
// Submit during the frame before the render step (Update, LateUpdate, or an engine system whose
// OnRender runs before the renderer's). A texture passed in must stay alive until that frame has
// been drawn. Main thread only.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/MathTypes.h"

namespace spokes {

class Texture;

struct Vertex2D {
  Vector2 position{0, 0};  // window pixels, origin top-left, y down
  Vector2 uv{0, 0};        // texture coordinates, (0, 0) = top-left texel of the picture
  Color color{};           // multiplied with the texel (with alpha)
};

// One submission, as queued for the renderer.
struct Draw2DBatch {
  std::vector<Vertex2D> vertices;
  std::vector<uint32_t> indices;  // triangles, three per face
  const Texture* texture = nullptr;
  std::optional<Rect> clip;  // window pixels (origin top-left); outside is not drawn
};

namespace Draw2D {

// Queues triangles for this frame. texture == nullptr draws plain vertex colours. Returns false
// (and logs why) when the indices are not whole triangles or point past the vertices.
bool Submit(const std::vector<Vertex2D>& vertices, const std::vector<uint32_t>& indices,
            const Texture* texture = nullptr, std::optional<Rect> clip = std::nullopt);

// Renderer side: while capturing, submissions are kept for the next drawn frame; otherwise dropped.
void SetCapturing(bool capturing);
bool capturing();
// Hands the queued batches to the renderer and empties the queue.
std::vector<Draw2DBatch> TakeBatches();

}  // namespace Draw2D

}  // namespace spokes
