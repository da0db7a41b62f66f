#pragma once
// The frame loop's drawing step: gathers the scene's camera, sun, renderers, texts and effects,
// draws them and the UI's 2D overlay, lets the window draw on top (the debug overlay) and shows
// the frame. Added to the engine by the windowed backend; headless runs have none.
#include <chrono>
#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"

namespace spokes {

// The window side of drawing, provided by the platform.
class RenderOutput {
 public:
  virtual ~RenderOutput() = default;
  virtual Vector2Int drawableSize() const = 0;
  virtual void DrawOnTop(Renderer& renderer) { (void)renderer; }  // after the UI, before showing
  virtual void Present() = 0;                                     // swap buffers
};

class RenderSystem : public EngineSystem {
 public:
  // The output outlives the renderer (its GL context must).
  RenderSystem(std::unique_ptr<Renderer> renderer, std::shared_ptr<RenderOutput> output);
  ~RenderSystem() override;

  void OnRender() override;

  // What the scene shows now, as the renderer will be given it. No GPU needed.
  static RenderFrame GatherFrame();

  Renderer& renderer() { return *renderer_; }
  const RenderStats& stats() const { return renderer_->stats(); }
  // Gathering, drawing and the overlay, and showing the frame before (see Renderer::Present).
  double lastDrawMilliseconds() const { return drawMs_; }

  // False: frames pass without drawing anything (a benchmark fast-forwarding to the part it
  // measures); the UI's 2D batches of those frames are dropped.
  bool drawing = true;

 private:
  std::shared_ptr<RenderOutput> output_;  // declared first: destroyed after the renderer
  std::unique_ptr<Renderer> renderer_;
  double drawMs_ = 0;
};

}  // namespace spokes
