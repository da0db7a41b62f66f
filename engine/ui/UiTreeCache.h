#pragma once
// What the UI walks several times a frame, kept between frames: the root canvases that show, in
// hierarchy order (scenes in load order, parents before children, siblings in order), and under
// each one the showing objects, parents before children, with the UI parts each carries. Objects,
// components, parents, sibling order, activation and enabling change only through the engine,
// which moves its structure version when they do; the cache is rebuilt then, and only then.
#include <cstdint>
#include <vector>

#include "engine/ui/RectGeometry.h"

namespace spokes {

class Canvas;
class Engine;
class GameObject;
class Graphic;
class GridLayoutGroup;
class RectTransform;
class Selectable;
class Slider;

struct UiNode {
  GameObject* object = nullptr;
  int parent = -1;                // index in the canvas's node list; -1 for the canvas's object
  RectTransform* rect = nullptr;  // nullptr when the object has none
  bool laidOut = false;           // the layout places it: a rect here and on every parent node
  std::vector<Graphic*> graphics;
  std::vector<GridLayoutGroup*> grids;
  std::vector<Slider*> sliders;
  std::vector<Selectable*> selectables;
  // Where the UI system last placed the node, from which layout, and whether that moved it: a
  // node is placed again only when its layout or its parent's place changes (UiSystem::Place).
  mutable RectGeometry placed;
  mutable RectLayout placedFrom;
  mutable bool moved = false;
};

struct UiCanvasTree {
  Canvas* canvas = nullptr;
  std::vector<UiNode> nodes;      // [0] is the canvas's own object
  mutable RectGeometry placedIn;  // the window rect the nodes were last placed in
  mutable bool placedOnce = false;
};

class UiTreeCache {
 public:
  // The root canvases that show, in hierarchy order, each with its showing objects; rebuilt when
  // the engine's structure moved since the last call.
  const std::vector<UiCanvasTree>& Trees(const Engine& engine);
  // How many times the trees were rebuilt (benchmarks report it).
  uint64_t rebuilds() const { return rebuilds_; }

 private:
  void Rebuild(const Engine& engine);

  std::vector<UiCanvasTree> trees_;
  const Engine* engine_ = nullptr;
  uint64_t structureVersion_ = 0;
  uint64_t canvasVersion_ = 0;
  uint64_t rebuilds_ = 0;
};

}  // namespace spokes
