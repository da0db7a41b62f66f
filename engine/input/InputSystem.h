#pragma once
// Plugs input into the frame loop: starts the input frame in phase 1. Add it before the window's
// event pump so that the events pumped in a frame count for that frame.
#include "engine/core/EngineSystem.h"

namespace spokes {

class InputSystem : public EngineSystem {
 public:
  InputSystem();  // starts from a clean state: nothing held from an earlier engine
  void OnInputPoll() override;
};

}  // namespace spokes
