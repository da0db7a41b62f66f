#include "engine/render/WindowFrame.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace spokes {

void WindowFrame::Begin(Vector2Int size) {
  size_ = size;
  hasFrame_ = true;
  presented_ = false;
  keptThisFrame_ = false;
  Bind();
}

void WindowFrame::Bind() const {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, size_.x, size_.y);
}

void WindowFrame::MarkPresented() {
  if (keepShownFrames && hasFrame_ && !presented_) {
    ReadBuffer(GL_BACK, kept_);
    keptThisFrame_ = true;
  }
  presented_ = true;
}

bool WindowFrame::ReadPixels(std::vector<uint8_t>& rgba, Vector2Int& size) const {
  if (!hasFrame_) return false;
  size = size_;
  if (presented_ && keptThisFrame_) {
    rgba = kept_;
    return true;
  }
  // A swap leaves the back buffer undefined; the shown frame is in the front one. A surface with
  // a single buffer (an offscreen one) keeps the frame where it was drawn.
  GLboolean doubleBuffered = GL_FALSE;
  glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
  ReadBuffer(presented_ && doubleBuffered ? GL_FRONT : GL_BACK, rgba);
  return true;
}

void WindowFrame::ReadBuffer(unsigned buffer, std::vector<uint8_t>& rgba) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(buffer);
  std::vector<uint8_t> bottomUp(static_cast<size_t>(size_.x) * size_.y * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glReadBuffer(GL_BACK);
  rgba.resize(bottomUp.size());
  size_t row = static_cast<size_t>(size_.x) * 4;
  for (int y = 0; y < size_.y; ++y) {
    std::copy_n(&bottomUp[(size_.y - 1 - y) * row], row, &rgba[y * row]);
  }
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the shown frame is opaque
}

}  // namespace spokes
