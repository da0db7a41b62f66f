/*
 * Maps keys, controller buttons and the window's focus to calls on the GameManager and to focus
 * moves in the front panel. Update handles pausing first, then the reset, and passes whatever is
 * left to `navigation_`, which works on the panel FrontPanel picks. The object keeps no pause
 * state of its own: it reads which panels are shown and the time scale each time.
 */
#include "gameplay/hud/GamePlayKeys.h"

#include "engine/app/Application.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "gameplay/GameManager.h"
#include "menus/SceneLoader.h"

namespace spokes {

namespace {
bool Shown(const Ref<GameObject>& go) {
  return go && go->activeInHierarchy();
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

// The first shown panel in the order below wins: with both `pausePanel` and `taskUpdater` up, the
// result is `pausePanel`.
GameObject* GamePlayKeys::FrontPanel() const {
  if (!manager) return nullptr;
  // A load that failed says so over everything else.
  for (const Ref<SceneLoader>* loader : {&manager->sceneLoader, &manager->assetsLoader})
    if (*loader && Shown((*loader)->errorPanel)) return (*loader)->errorPanel.get();
  // The end panels come over the pause panel, which comes over the objective.
  for (const Ref<GameObject>* panel : {&manager->missionCompletePanel, &manager->missionFailPanel,
                                       &manager->pausePanel, &manager->taskUpdater})
    if (Shown(*panel)) return panel->get();
  return nullptr;
}

std::vector<Button*> GamePlayKeys::PanelButtons() const {
  std::vector<Button*> buttons;
  for (Selectable* s : FocusNavigation::Controls(FrontPanel()))
    if (auto* b = dynamic_cast<Button*>(s)) buttons.push_back(b);
  return buttons;
}

Button* GamePlayKeys::focusedButton() const {
  return dynamic_cast<Button*>(navigation_.focused());
}

void GamePlayKeys::TogglePause() {
  if (!manager) return;
  // The pause panel is tested before Riding, because the gameplay panel may still be active under
  // it and the press would then pause again instead of resuming.
  if (Shown(manager->pausePanel) && !manager->isGameOver)
    manager->Resume();
  else if (Riding())
    manager->Pause();
}

void GamePlayKeys::OnFocusChanged(bool focused) {
  // A time scale of zero means the game already stands still, so losing the focus then does not
  // call Pause again.
  if (!focused && Riding() && Time::timeScale() > 0) manager->Pause();
}

void GamePlayKeys::OnEnable() {
  // The handler holds a Ref and tests it, so a call that comes after this component is gone does
  // nothing.
  Application::focusChanged().Subscribe(this, [self = Ref<GamePlayKeys>(this)](bool focused) {
    if (self) self->OnFocusChanged(focused);
  });
}

void GamePlayKeys::OnDisable() {
  Application::focusChanged().Unsubscribe(this);
}

void GamePlayKeys::Update() {
  if (!manager) return;
  navigation_.focusFrameName = focusFrameName;
  FocusInput input = FocusInput::Read(stickHeld_);
  input.back = false;  // Esc and Start pause and resume here
  if (Input::GetKeyDown(KeyCode::Escape) ||
      Input::GetControllerButtonDown(ControllerButton::Start)) {
    TogglePause();
    // The panel in front may just have changed, so the rest of this frame's input is not applied
    // to it.
    return;
  }
  if (Input::GetKeyDown(KeyCode::R) && Riding()) manager->Reset();
  navigation_.Step(FrontPanel(), input);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::GamePlayKeys);
