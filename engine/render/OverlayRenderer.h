#pragma once
// Draws the 2D overlay batches (UI) in window pixels on top of the finished 3D frame, in
// submission order, alpha blended, with each batch's clip rectangle as a scissor. The whole
// overlay goes to the driver in one upload: refilling a buffer that an earlier draw of the frame
// still reads makes the software renderer finish everything drawn so far first.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Draw2D.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/VertexArray.h"

namespace spokes {

class OverlayRenderer {
 public:
  static std::unique_ptr<OverlayRenderer> Create(std::string& error);
  ~OverlayRenderer();

  // Draws into the bound framebuffer of the given size. Returns the number of draw calls.
  int Draw(const std::vector<Draw2DBatch>& batches, Vector2Int targetSize);

 private:
  OverlayRenderer() = default;

  // Consecutive batches with the same clip and at most one picture between them, drawn as one.
  struct Run {
    const Texture* texture;
    std::optional<Rect> clip;
    size_t firstIndex, indexCount;
  };

  std::unique_ptr<Shader> shader_;
  // The frame's vertices, indices and runs; kept to spare the allocations.
  std::vector<Vertex2D> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Run> runs_;
  Texture white_{1, 1, Color::White()};
  VertexArray buffers_;
};

}  // namespace spokes
