/*
 * Passes a component's requests on to the engine: enabling to Engine itself, coroutines and
 * delayed calls to its scheduler, with this component as owner. Starting something goes through
 * Engine::Current, while enabling, cancelling and asking use CurrentOrNull and so tolerate having
 * no engine. Delays are turned into absolute game times before they are queued.
 */
#include "engine/core/Component.h"

#include "engine/log/Log.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

const std::string& Component::tag() const {
  // Static because a reference is returned; a local string would be gone by then.
  static const std::string untagged = "Untagged";
  return gameObject_ ? gameObject_->tag : untagged;
}

bool Component::CompareTag(const std::string& t) const {
  return tag() == t;
}

// The flag changes before the engine refreshes the component, so the refresh sees the new value.
// Without an engine only the flag changes.
void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (Engine* e = Engine::CurrentOrNull()) {
    EngineBusy busy;
    e->RefreshEnabledState(*this);
    e->NoteEnablingChanged();
  }
}

void Component::Fields(FieldVisitor& v) {
  (void)v;
}

CoroutineHandle Component::StartCoroutine(Routine routine, std::string debugName) {
  // The component's own enabled flag is not tested, so a disabled one can still start routines.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || !hasAwoken()) {
    Log::Error("StartCoroutine '{}': {} on '{}' is not active, so the routine was not started",
               debugName, TypeName(), gameObject_ ? gameObject_->name : "?");
    return {};
  }
  EngineBusy busy;
  return Engine::Current().scheduler().Start(*this, std::move(routine), std::move(debugName));
}

void Component::StopCoroutine(const CoroutineHandle& handle) {
  Engine::Current().scheduler().Stop(handle);
}

void Component::StopAllCoroutines() {
  if (Engine* e = Engine::CurrentOrNull()) e->scheduler().StopAll(*this);
}

void Component::Invoke(const std::string& method, float delay) {
  InvokeEntry e;
  e.owner = this;
  e.ownerRaw = this;
  e.method = method;
  // A negative delay counts as 0; at time 10 a delay of 2.5 gives 12.5.
  e.time = Engine::Current().time().time + std::max(0.0f, delay);
  Engine::Current().scheduler().AddInvoke(std::move(e));
}

void Component::Invoke(std::function<void()> fn, float delay, const std::string& name) {
  InvokeEntry e;
  e.owner = this;
  e.ownerRaw = this;
  e.method = name;
  e.fn = std::move(fn);
  e.time = Engine::Current().time().time + std::max(0.0f, delay);
  Engine::Current().scheduler().AddInvoke(std::move(e));
}

void Component::InvokeRepeating(const std::string& method, float delay, float rate) {
  InvokeEntry e;
  e.owner = this;
  e.ownerRaw = this;
  e.method = method;
  e.time = Engine::Current().time().time + std::max(0.0f, delay);
  e.repeatRate = rate;
  Engine::Current().scheduler().AddInvoke(std::move(e));
}

void Component::CancelInvoke() {
  if (Engine* e = Engine::CurrentOrNull()) e->scheduler().CancelInvokes(*this, nullptr);
}

void Component::CancelInvoke(const std::string& method) {
  if (Engine* e = Engine::CurrentOrNull()) e->scheduler().CancelInvokes(*this, &method);
}

bool Component::IsInvoking(const std::string& method) const {
  Engine* e = Engine::CurrentOrNull();
  return e && e->scheduler().IsInvoking(*this, method);
}

// Accepts a null component or one without an object and prints "?" instead.
void LogHookFailure(const Component* c, const char* hook, const char* what) {
  Log::Error("{} of {} on '{}' failed: {}", hook, c ? c->TypeName() : "?",
             c && c->gameObject() ? c->gameObject()->name : "?", what);
}

}  // namespace spokes
