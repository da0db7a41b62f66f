/*
 * Saves the render environment when enabled and puts it back when disabled, which drops changes
 * made to it in between.
 */
#include "menus/showroom/ShowroomLook.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderSettings.h"

namespace spokes {

void ShowroomLook::OnEnable() {
  before_ = RenderSettings::environment();
  saved_ = true;
}

void ShowroomLook::OnDisable() {
  if (saved_) RenderSettings::environment() = before_;
  saved_ = false;
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::ShowroomLook);
