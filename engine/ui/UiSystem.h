#pragma once
// The UI's place in the frame. After every LateUpdate it lays out grids and sliders and turns
// pointer input into events; at render time it draws every canvas, lowest sortingOrder first,
// each in hierarchy order (later siblings on top), through the 2D overlay. Touches go to the
// front-most element in the reverse of that order.
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiTreeCache.h"

namespace spokes {

class Canvas;
class Graphic;

class UiSystem : public EngineSystem {
 public:
  // Lists every pointer's current state (the mouse and each touch) once per frame.
  using PointerSource = std::function<void(std::vector<PointerSample>& out)>;

  Vector2 screenSize() const { return screenSize_; }  // window pixels
  void SetScreenSize(Vector2 pixels);  // fixes the size; otherwise it follows the window

  UiSystem();  // reads the engine's input (ReadInputPointers)

  // The live input. A pointer held last frame that the source no longer lists is cancelled;
  // nullptr leaves only injected pointers.
  void SetPointerSource(PointerSource source) { source_ = std::move(source); }
  // Queues a pointer change for the next UI pass, applied in the order given; an injected
  // pointer stays down until injected up (tests and tools drive the UI through this).
  void InjectPointer(int id, Vector2 position, bool down);
  void CancelPointer(int id);

  void OnLateUpdate() override;
  // Lays out again and, when a renderer takes the 2D overlay this frame, draws.
  void OnRender() override;

  // Root canvases that are showing, in draw order.
  std::vector<Canvas*> CanvasesInDrawOrder() const;
  // Every showing graphic, back to front.
  std::vector<Graphic*> GraphicsInDrawOrder() const;
  // The front-most graphic under a window point that takes touches; nullptr when none.
  Graphic* Raycast(Vector2 screen) const;

  // Grids, slider fills and handles, control tints; and the Transforms of UI objects, so that
  // their world positions read as window pixels from the bottom-left corner (y up).
  void RefreshLayout();
  void ProcessPointers();  // the pointer events of this frame
  void Draw();             // submits every graphic to the 2D overlay

  // How many times the canvases' trees were walked afresh (they are kept while nothing changes).
  uint64_t treeRebuilds() const { return trees_.rebuilds(); }

 private:
  Vector2 screenSize_{1280, 720};
  bool followScreen_ = true;
  PointerSource source_;
  std::deque<PointerSample> injected_;
  PointerDispatcher dispatcher_;
  std::vector<int> fromSource_;  // pointers the live source holds down
  // Root canvases that show, lowest sortingOrder first (hierarchy order among equals).
  std::vector<const UiCanvasTree*> TreesInDrawOrder() const;

  UiMesh scratch_;
  mutable UiTreeCache trees_;
};

}  // namespace spokes
