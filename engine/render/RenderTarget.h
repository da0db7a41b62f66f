#pragma once
// An offscreen framebuffer: colour (RGBA8) and depth, or a depth texture alone for the shadow map.
// The colour is a renderbuffer, multisampled when asked, or a texture that a later pass samples
// (the edge filter). Recreated when its size or sample count changes.
#include "engine/math/MathTypes.h"

namespace spokes {

class RenderTarget {
 public:
  enum class Kind { ColorDepth, ColorTextureDepth, ShadowDepth };
  explicit RenderTarget(Kind kind) : kind_(kind) {}
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Makes sure the buffers exist at this size and sample count (ColorDepth only; others take 1);
  // returns false when the driver rejects them.
  bool Ensure(Vector2Int size, int samples = 1);
  void Bind() const;  // as the draw framebuffer, with the viewport covering it
  unsigned framebuffer() const { return fbo_; }
  unsigned depthTexture() const { return depthTexture_; }  // ShadowDepth only
  unsigned colorTexture() const { return colorTexture_; }  // ColorTextureDepth only
  Vector2Int size() const { return size_; }
  int samples() const { return samples_; }

 private:
  void Release();

  Kind kind_;
  Vector2Int size_{0, 0};
  int samples_ = 1;
  unsigned fbo_ = 0, color_ = 0, depth_ = 0, depthTexture_ = 0, colorTexture_ = 0;
};

}  // namespace spokes
