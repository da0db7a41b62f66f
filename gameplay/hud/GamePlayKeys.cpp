#include "gameplay/hud/GamePlayKeys.h"

#include "engine/app/Application.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "gameplay/GameManager.h"

namespace spokes {

namespace {
bool Shown(const Ref<GameObject>& go) {
  return go && go->activeInHierarchy();
}

void CollectButtons(Transform& t, std::vector<Button*>& out) {
  if (!t.gameObject()->activeInHierarchy()) return;
  if (Button* b = t.gameObject()->GetComponent<Button>(); b && b->interactable && b->enabled())
    out.push_back(b);
  for (Transform* child : t.children()) CollectButtons(*child, out);
}
}  // namespace

void GamePlayKeys::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("manager", manager);
  v.Field("focusFrameName", focusFrameName);
}

bool GamePlayKeys::Riding() const {
  return manager && !manager->isGameOver && Shown(manager->gameplayPanel);
}

GameObject* GamePlayKeys::FrontPanel() const {
  if (!manager) return nullptr;
  // The end panels come over the pause panel, which comes over the objective.
  for (const Ref<GameObject>* panel : {&manager->missionCompletePanel, &manager->missionFailPanel,
                                       &manager->pausePanel, &manager->taskUpdater})
    if (Shown(*panel)) return panel->get();
  return nullptr;
}

std::vector<Button*> GamePlayKeys::PanelButtons() const {
  std::vector<Button*> buttons;
  if (GameObject* panel = FrontPanel()) CollectButtons(*panel->transform(), buttons);
  return buttons;
}

Button* GamePlayKeys::focusedButton() const {
  const std::vector<Button*> buttons = PanelButtons();
  if (buttons.empty()) return nullptr;
  const int n = static_cast<int>(buttons.size());
  return buttons[static_cast<size_t>(((focus_ % n) + n) % n)];
}

void GamePlayKeys::TogglePause() {
  if (!manager) return;
  if (Shown(manager->pausePanel) && !manager->isGameOver)
    manager->Resume();
  else if (Riding())
    manager->Pause();
}

void GamePlayKeys::OnFocusChanged(bool focused) {
  if (!focused && Riding() && Time::timeScale() > 0) manager->Pause();
}

void GamePlayKeys::OnEnable() {
  Application::focusChanged().Subscribe(this, [self = Ref<GamePlayKeys>(this)](bool focused) {
    if (self) self->OnFocusChanged(focused);
  });
}

void GamePlayKeys::OnDisable() {
  Application::focusChanged().Unsubscribe(this);
}

void GamePlayKeys::MoveFocus(int step) {
  focus_ += step;
}

void GamePlayKeys::ShowFocus() {
  const std::vector<Button*> buttons = PanelButtons();
  Button* focused = focusedButton();
  for (Button* b : buttons)
    if (Transform* frame = b->transform()->Find(focusFrameName))
      frame->gameObject()->SetActive(b == focused);
}

void GamePlayKeys::Update() {
  if (!manager) return;
  GameObject* front = FrontPanel();
  if (front != focusPanel_.get()) {
    focusPanel_ = front;
    focus_ = 0;  // a panel that comes up focuses its first button
  }
  if (Input::GetKeyDown(KeyCode::Escape) ||
      Input::GetControllerButtonDown(ControllerButton::Start)) {
    TogglePause();
    return;
  }
  if (Input::GetKeyDown(KeyCode::R) && Riding()) manager->Reset();
  if (!front) return;
  if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::DownArrow) ||
      Input::GetKeyDown(KeyCode::Tab) ||
      Input::GetControllerButtonDown(ControllerButton::DpadRight) ||
      Input::GetControllerButtonDown(ControllerButton::DpadDown))
    MoveFocus(1);
  if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::UpArrow) ||
      Input::GetControllerButtonDown(ControllerButton::DpadLeft) ||
      Input::GetControllerButtonDown(ControllerButton::DpadUp))
    MoveFocus(-1);
  ShowFocus();
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetControllerButtonDown(ControllerButton::A))
    if (Button* b = focusedButton()) b->Click();
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::GamePlayKeys);
