#pragma once
// Keeps its object across scene changes.
#include "engine/core/Component.h"

namespace spokes {

class DontDestroyOnLoadInstance : public Behaviour {
  SPOKES_COMPONENT(DontDestroyOnLoadInstance)
 public:
  void Awake() override;
};

}  // namespace spokes
