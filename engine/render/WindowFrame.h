#pragma once
// The window's own framebuffer, which the finished frame is drawn straight into (no window-sized
// copy of it is kept: on the software renderer every full-window pass costs milliseconds). Knows
// whether the frame has been shown yet, so it can be read back either way.
#include <cstdint>
#include <vector>

#include "engine/math/MathTypes.h"

namespace spokes {

class WindowFrame {
 public:
  // A new frame of `size` pixels starts; the window's framebuffer is bound.
  void Begin(Vector2Int size);
  void Bind() const;  // as the draw framebuffer, with the viewport covering it
  void MarkPresented() { presented_ = true; }  // the window is about to swap
  bool hasFrame() const { return hasFrame_; }
  Vector2Int size() const { return size_; }
  // The last frame, RGBA8, rows top to bottom: the back buffer before it is shown, the front one
  // (what the window shows) after. False before the first frame.
  bool ReadPixels(std::vector<uint8_t>& rgba, Vector2Int& size) const;

 private:
  Vector2Int size_{0, 0};
  bool hasFrame_ = false;
  bool presented_ = false;
};

}  // namespace spokes
