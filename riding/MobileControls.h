#pragma once
// The four riding buttons the bicycle reads its touch input from.
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "riding/MobileButtonHandler.h"

namespace spokes {

struct MobileControls {
  Ref<MobileButtonHandler> forward, backward, right, left;

  void Fields(FieldVisitor& v) {
    v.Field("forward", forward);
    v.Field("backward", backward);
    v.Field("right", right);
    v.Field("left", left);
  }
};

}  // namespace spokes
