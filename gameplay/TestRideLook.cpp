#include "gameplay/TestRideLook.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace spokes {
namespace {

bool OverTheUi(Vector2 screen) {
  auto* ui = Engine::Current().GetSystem<UiSystem>();
  return ui && ui->Raycast(screen) != nullptr;
}

}  // namespace

void TestRideLook::Start() {
  if (look) look->SetEnabled(false);
}

void TestRideLook::Update() {
  if (!look) return;
  // A touch screen reports its first finger as the mouse too, so this covers drags by thumb.
  if (Input::GetMouseButtonDown(0) && !OverTheUi(Input::mousePosition())) dragging_ = true;
  if (!Input::GetMouseButton(0)) dragging_ = false;
  const bool on = dragging_ || look->movement;
  if (on && !look->enabled()) {
    // Rest where the camera is now, as the look-around does when it hands control back.
    const Vector3 e = look->transform()->localEulerAngles();
    look->targetDirection = {e.x, e.y};
  }
  look->SetEnabled(on);
}

void TestRideLook::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("look", look);
}

SPOKES_REGISTER_COMPONENT(TestRideLook);

}  // namespace spokes
