#pragma once
// Fires the trigger "Animate" on an animator after waitTime seconds and then every repeateTime
// seconds, whenever the animator's object is showing at that moment (the timer keeps running
// while it is hidden).
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace spokes {

class WaitAndAnimate : public Behaviour {
  SPOKES_COMPONENT(WaitAndAnimate)
 public:
  Ref<Animator> _animator;
  float waitTime = 0;     // seconds before the first
  float repeateTime = 1;  // seconds between the next ones

  void Animate();
  void Start() override;
  void Fields(FieldVisitor& v) override;
};

}  // namespace spokes
