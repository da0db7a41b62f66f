/*
 * Start checks the period and starts a repeating timer on the name "Animate", and each tick sets
 * the animator's trigger if its object is active.
 */
#include "menus/widgets/WaitAndAnimate.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"

namespace spokes {

void WaitAndAnimate::Animate() {
  if (_animator && _animator->gameObject()->activeInHierarchy()) _animator->SetTrigger("Animate");
}

void WaitAndAnimate::Start() {
  // Written as a negation so that NaN is rejected too.
  if (!(repeateTime > 0)) {
    Log::Error("WaitAndAnimate on '{}': field 'repeateTime' must be above 0 (it is {})",
               gameObject()->name, repeateTime);
    return;
  }
  InvokeRepeating("Animate", waitTime, repeateTime);
}

void WaitAndAnimate::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("_animator", _animator);
  v.Field("waitTime", waitTime);
  v.Field("repeateTime", repeateTime);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::WaitAndAnimate,
                          [](spokes::TypeBuilder<spokes::WaitAndAnimate>& t) {
                            // InvokeRepeating takes its target as a string, so this name and the
                            // one in Start must stay the same.
                            t.Method("Animate", &spokes::WaitAndAnimate::Animate);
                          });
