// The UI's per-frame costs on a menu the size of the level grid: 25 buttons, each a picture with
// a label in the default font, laid out by a grid, behind a full-screen panel.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace spokes;

namespace {

GameObject* Element(GameObject* parent, const std::string& name) {
  GameObject* go = GameObject::Create(name);
  if (parent) go->transform()->SetParent(parent->transform(), false);
  go->AddComponent<RectTransform>();
  return go;
}

struct LevelGrid {
  LevelGrid() {
    engine.CreateScene("Menu");
    ui = engine.AddSystem(std::make_unique<UiSystem>());
    GameObject* canvas = Element(nullptr, "Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = Element(canvas, "LevelSelection");
    auto* panelRect = panel->GetComponent<RectTransform>();
    panelRect->anchorMin = {0, 0};
    panelRect->anchorMax = {1, 1};
    panelRect->sizeDelta = {0, 0};
    panel->AddComponent<Image>()->color = {0, 0, 0, 0.6f};
    auto* grid = panel->AddComponent<GridLayoutGroup>();
    grid->cellSize = {160, 100};
    grid->spacing = {20, 20};
    grid->constraintCount = 5;
    grid->childAlignment = TextAnchor::MiddleCenter;
    for (int i = 0; i < 25; ++i) {
      GameObject* button = Element(panel, "Level" + std::to_string(i));
      button->AddComponent<Image>();
      button->AddComponent<Button>();
      GameObject* label = Element(button, "Label");
      auto* labelRect = label->GetComponent<RectTransform>();
      labelRect->anchorMin = {0, 0};
      labelRect->anchorMax = {1, 1};
      labelRect->sizeDelta = {0, 0};
      auto* text = label->AddComponent<Text>();
      text->text = "LEVEL " + std::to_string(i + 1);
      text->fontSize = 28;
      text->alignment = TextAnchor::MiddleCenter;
    }
    engine.Frame(1.0 / 60.0);
  }
  Engine engine;
  UiSystem* ui = nullptr;
};

// Layout, tints and building and submitting every element's triangles: the UI's part of a frame.
void BM_UiLayoutAndDrawLevelGrid(benchmark::State& state) {
  LevelGrid menu;
  for (auto _ : state) {
    menu.ui->RefreshLayout();
    menu.ui->Draw();
  }
}
BENCHMARK(BM_UiLayoutAndDrawLevelGrid)->Unit(benchmark::kMicrosecond);

// Finding the element under a touch (each press and release does this).
void BM_UiRaycastLevelGrid(benchmark::State& state) {
  LevelGrid menu;
  for (auto _ : state) benchmark::DoNotOptimize(menu.ui->Raycast({640, 360}));
}
BENCHMARK(BM_UiRaycastLevelGrid)->Unit(benchmark::kMicrosecond);

}  // namespace
