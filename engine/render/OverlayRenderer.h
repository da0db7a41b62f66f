#pragma once
// Draws the 2D overlay batches (UI) in window pixels on top of the finished 3D frame, in
// submission order, alpha blended, with each batch's clip rectangle as a scissor.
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

  std::unique_ptr<Shader> shader_;
  Texture white_{1, 1, Color::White()};
  VertexArray buffers_;
};

}  // namespace spokes
