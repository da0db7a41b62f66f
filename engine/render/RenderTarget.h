#pragma once
// An offscreen framebuffer: colour (RGBA8) and depth renderbuffers, or a depth texture alone for
// the shadow map. Recreated when its size changes.
#include "engine/math/MathTypes.h"

namespace spokes {

class RenderTarget {
 public:
  enum class Kind { ColorDepth, ShadowDepth };
  explicit RenderTarget(Kind kind) : kind_(kind) {}
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Makes sure the buffers exist at this size; returns false when the driver rejects them.
  bool Ensure(Vector2Int size);
  void Bind() const;  // as the draw framebuffer, with the viewport covering it
  unsigned framebuffer() const { return fbo_; }
  unsigned depthTexture() const { return depthTexture_; }  // ShadowDepth only
  Vector2Int size() const { return size_; }

 private:
  void Release();

  Kind kind_;
  Vector2Int size_{0, 0};
  unsigned fbo_ = 0, color_ = 0, depth_ = 0, depthTexture_ = 0;
};

}  // namespace spokes
