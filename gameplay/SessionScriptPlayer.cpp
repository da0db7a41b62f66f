/*
 * Plays a session script against the live gameplay scene. Each update turns the unscaled time
 * since Awake into due actions first, then button presses, then the OK press, so a pause in the
 * script takes effect before the buttons are judged. With no GameManager running, nothing is
 * consumed and due steps wait.
 */
#include "gameplay/SessionScriptPlayer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "gameplay/GameManager.h"
#include "riding/MobileButtonHandler.h"

namespace spokes {

namespace {
constexpr int kPointerBase = 2000;  // pointer ids of the scripted presses

bool Shown(const Ref<GameObject>& go) {
  return go && go->activeInHierarchy();
}
}  // namespace

void SessionScriptPlayer::Awake() {
  startedAt_ = Engine::Current().time().unscaledTime;
  // The object is created in the first scene and must outlive the change to the gameplay scene.
  DontDestroyOnLoad(gameObject());
}

void SessionScriptPlayer::Update() {
  Apply(Engine::Current().time().unscaledTime - startedAt_);
}

void SessionScriptPlayer::Apply(double t) {
  RunActions(t);
  PressButtons(t);
  PressOkWhenShown();
}

void SessionScriptPlayer::RunActions(double t) {
  GameManager* gm = GameManager::instance.get();
  // A loop, not a single test, so several steps that came due together, or while the manager was
  // missing, all run in order in one frame.
  while (gm && nextAction_ < script.actions.size() && script.actions[nextAction_].time <= t) {
    switch (script.actions[nextAction_].action) {
      case SessionScript::Action::Pause:
        gm->Pause();
        break;
      case SessionScript::Action::Resume:
        gm->Resume();
        break;
      case SessionScript::Action::Reset:
        gm->Reset();
        break;
    }
    ++nextAction_;
  }
}

void SessionScriptPlayer::PressButtons(double t) {
  GameManager* gm = GameManager::instance.get();
  auto* ui = Engine::Current().GetSystem<UiSystem>();
  if (!gm || !ui) return;
  const Ref<MobileButtonHandler> buttons[] = {gm->forward, gm->backward, gm->right, gm->left};
  const unsigned bits[] = {kRideForward, kRideBackward, kRideRight, kRideLeft};
  // A player holds only the buttons on the screen; they come back when the panel does.
  const unsigned wanted = Shown(gm->gameplayPanel) ? script.buttons.ButtonsAt(t) : 0u;
  for (int i = 0; i < 4; ++i) {
    // Only changes are sent, by comparing the wanted bits with those held. A button that is
    // missing or has no rectangle leaves held_ as it was, so the change is tried again on the next
    // frame.
    if ((wanted & bits[i]) == (held_ & bits[i]) || !buttons[i]) continue;
    auto* rect = buttons[i]->GetComponent<RectTransform>();
    if (!rect) continue;
    const RectGeometry g = rect->geometry();
    const bool down = (wanted & bits[i]) != 0;
    // Each button has its own pointer id, so forward and left can be held together; the press
    // lands on the centre of the rectangle.
    ui->InjectPointer(kPointerBase + i, g.LocalToScreen((g.localMin() + g.localMax()) * 0.5f),
                      down);
    held_ = down ? (held_ | bits[i]) : (held_ & ~bits[i]);
  }
}

void SessionScriptPlayer::PressOkWhenShown() {
  GameManager* gm = GameManager::instance.get();
  // OK is clicked once per player, so an objective shown again later is left open.
  if (!pressesOk || okPressed_ || !gm || !Shown(gm->okButton)) return;
  if (Button* ok = gm->okButton->GetComponent<Button>()) {
    ok->Click();
    okPressed_ = true;
  }
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::SessionScriptPlayer);
