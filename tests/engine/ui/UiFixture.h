#pragma once
// A scene with a UI system and one canvas on a 1280x720 window (one pixel per canvas unit), and
// helpers that place elements by their centre in window pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace spokes::ui_test {

// Records what a press-and-hold control is told, the way the riding buttons use it.
class HoldRecorder : public Component, public IPointerDownHandler, public IPointerUpHandler {
  SPOKES_COMPONENT(HoldRecorder)
 public:
  int direction = 1;
  int buttonPressed = 0;
  std::vector<std::string> events;
  void OnPointerDown(const PointerEventData& e) override {
    buttonPressed = direction;
    events.push_back("down " + std::to_string(e.pointerId));
  }
  void OnPointerUp(const PointerEventData& e) override {
    buttonPressed = 0;
    events.push_back("up " + std::to_string(e.pointerId));
  }
};

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    engine.CreateScene("Ui");
    ui = engine.AddSystem(std::make_unique<UiSystem>());
    ui->SetPointerSource(nullptr);  // tests inject pointers; the process's input stays out
    canvas = MakeCanvas("Canvas");
  }

  GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return go;
  }

  // An element whose centre sits at `centre` window pixels inside the parent's top-left corner.
  GameObject* Place(GameObject* parent, const std::string& name, Vector2 centre, Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {centre.x, -centre.y};
    rt->sizeDelta = size;
    return go;
  }

  GameObject* PlaceImage(GameObject* parent, const std::string& name, Vector2 centre,
                         Vector2 size) {
    GameObject* go = Place(parent, name, centre, size);
    go->AddComponent<Image>();
    return go;
  }

  void Touch(int id, Vector2 at, bool down) { ui->InjectPointer(id, at, down); }
  void Tap(int id, Vector2 at) {
    Touch(id, at, true);
    Touch(id, at, false);
  }
  void Frame() { engine.Frame(1.0 / 60.0); }

  Engine engine;
  UiSystem* ui = nullptr;
  GameObject* canvas = nullptr;
};

}  // namespace spokes::ui_test
