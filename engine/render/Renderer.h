#pragma once
// The OpenGL renderer. Each frame: the sun's shadow map, opaque meshes (sun, ambient, shadows,
// fog), the sky behind them, transparent meshes back to front, particles and 3D text; straight
// into the window's own framebuffer, or at a smaller resolution scale and then scaled up into it,
// where the 2D overlay is drawn at full sharpness. The finished frame stays readable for
// screenshots until the next one, before and after it is shown. Needs a current GL context for
// its whole life.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Draw2D.h"
#include "engine/render/RenderFrame.h"

namespace spokes {

struct QualityPreset;

class Renderer {
 public:
  static std::unique_ptr<Renderer> Create(std::string& error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the 3D frame into the window's framebuffer, windowSize pixels.
  void Render(const RenderFrame& frame, Vector2Int windowSize, const QualityPreset& quality);
  // Draws 2D batches on top of the frame (after Render).
  void DrawOverlay(const std::vector<Draw2DBatch>& batches);
  // Binds the frame for others to draw on top (the debug overlay).
  void BindFrameTarget() const;
  // The frame is complete: the driver starts on it now, and `swap` (the window's buffer swap)
  // shows it once the next frame's work up to its shadow maps is done, so that the rasterizer
  // keeps working meanwhile (a window's swap waits for it). Timed as the next frame's present
  // pass. A frame not followed by another is shown by ShowPendingFrame or the next Present.
  void Present(std::function<void()> swap);
  // Shows a finished frame that is still waiting to be shown (none: does nothing).
  void ShowPendingFrame();
  // The last frame, shown or not, RGBA8, rows top to bottom. False before the first frame.
  bool ReadPixels(std::vector<uint8_t>& rgba, Vector2Int& size) const;
  // On: every frame is copied just before it is shown, so ReadPixels gives it on any window
  // (a read-back per frame: for runs that end with a screenshot).
  void SetKeepShownFrames(bool on);

  const RenderStats& stats() const { return stats_; }
  // Times every pass into stats().passMilliseconds, waiting for each to finish (benchmarks only:
  // the waits slow the frame down).
  void SetPassTiming(bool on);

 private:
  struct Impl;
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  RenderStats stats_;
};

}  // namespace spokes
