#pragma once
// The four riding buttons the bicycle reads its touch input from.
#include <functional>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "riding/MobileButtonHandler.h"

namespace spokes {

struct MobileControls {
  Ref<MobileButtonHandler> forward, backward, right, left;

  // Set by the gameplay session: fills in the four buttons of the running gameplay scene and
  // answers true, or answers false when no session runs. A bicycle asks it when it starts.
  static inline std::function<bool(MobileControls&)> fromSession;

  void Fields(FieldVisitor& v) {
    v.Field("forward", forward);
    v.Field("backward", backward);
    v.Field("right", right);
    v.Field("left", left);
  }
};

}  // namespace spokes
