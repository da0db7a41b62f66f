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
  // The window is about to swap. With keepShownFrames the finished frame is copied first: a
  // double-buffered window's front buffer cannot be read back everywhere (under an X server the
  // software renderer gives black), so a screenshot taken after the swap reads the copy.
  void MarkPresented();
  bool keepShownFrames = false;
  bool hasFrame() const { return hasFrame_; }
  Vector2Int size() const { return size_; }
  // The last frame, RGBA8, rows top to bottom: the back buffer before it is shown, the front one
  // (what the window shows) after. False before the first frame.
  bool ReadPixels(std::vector<uint8_t>& rgba, Vector2Int& size) const;

 private:
  // The bound framebuffer's colour, RGBA8, rows top to bottom.
  void ReadBuffer(unsigned buffer, std::vector<uint8_t>& rgba) const;

  std::vector<uint8_t> kept_;  // this frame's copy, when keepShownFrames
  bool keptThisFrame_ = false;
  Vector2Int size_{0, 0};
  bool hasFrame_ = false;
  bool presented_ = false;
};

}  // namespace spokes
