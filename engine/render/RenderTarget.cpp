/*
 * Owns the GL objects of one offscreen framebuffer. Ensure reuses them when the request matches
 * and otherwise rebuilds everything; Bind then directs drawing there. The size and sample count
 * are recorded only once the driver accepts the framebuffer, so after a failure the target is
 * empty and the next Ensure tries again.
 */
#include "engine/render/RenderTarget.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/render/GpuContext.h"

namespace spokes {

RenderTarget::~RenderTarget() {
  // GL calls need a current context; without one the names are left to go with the context that
  // made them.
  if (GpuContext::current() != 0) Release();
}

void RenderTarget::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (depthTexture_) glDeleteTextures(1, &depthTexture_);
  if (colorTexture_) glDeleteTextures(1, &colorTexture_);
  // Zeroed names make a second Release harmless and stop Ensure from taking the old buffers as a
  // match.
  fbo_ = color_ = depth_ = depthTexture_ = colorTexture_ = 0;
  size_ = {0, 0};
  samples_ = 1;
}

bool RenderTarget::Ensure(Vector2Int size, int samples) {
  if (kind_ != Kind::ColorDepth) samples = 1;
  if (samples > 1) {
    GLint most = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Limited before the comparison below: if 8 is asked for and the driver allows 4, 4 is stored
    // and the next request for 8 matches, instead of rebuilding on every call.
    samples = std::min(samples, static_cast<int>(most));
  }
  samples = std::max(samples, 1);
  if (size == size_ && samples == samples_ && fbo_) return true;
  // Comes before the size check, so asking for an empty size also frees the old buffers.
  Release();
  if (size.x <= 0 || size.y <= 0) return false;
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  if (kind_ == Kind::ColorDepth || kind_ == Kind::ColorTextureDepth) {
    if (kind_ == Kind::ColorDepth) {
      glGenRenderbuffers(1, &color_);
      glBindRenderbuffer(GL_RENDERBUFFER, color_);
      // Zero means ordinary single-sampled storage; passing 1 would ask for a multisampled buffer.
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, size.x,
                                       size.y);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    } else {
      glGenTextures(1, &colorTexture_);
      glBindTexture(GL_TEXTURE_2D, colorTexture_);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
      // The default minifying filter expects mipmaps, and with level 0 alone the texture would be
      // incomplete.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
      glBindTexture(GL_TEXTURE_2D, 0);
    }
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Uses the same sample count as the colour, since attachments that differ make the framebuffer
    // incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0,
                                     GL_DEPTH24_STENCIL8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  } else {
    glGenTextures(1, &depthTexture_);
    glBindTexture(GL_TEXTURE_2D, depthTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size.x, size.y, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A shadow sampler then returns the result of the depth comparison, not the depth: lit where
    // the reference is no farther than the stored value.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture_, 0);
    // There is no colour attachment, so drawing and reading colour are turned off; some drivers
    // otherwise call the framebuffer incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
  }
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // A rebuild leaves the window's framebuffer bound, so callers must Bind after Ensure.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("RenderTarget: a {}x{} framebuffer with {} samples is incomplete (status 0x{:x})",
               size.x, size.y, samples, status);
    Release();
    return false;
  }
  size_ = size;
  samples_ = samples;
  return true;
}

// Needs a successful Ensure first: with no framebuffer this selects the window's with an empty
// viewport. The shadow pass narrows the viewport to one map afterwards, so it has to bind first.
void RenderTarget::Bind() const {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_.x, size_.y);
}

}  // namespace spokes
