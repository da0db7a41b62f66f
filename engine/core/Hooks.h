#pragma once
// Calls game code on behalf of the engine: an exception thrown by a hook is logged with the
// component, its object and the hook's name, and the frame goes on.
#include <exception>

namespace spokes {

class Component;
void LogHookFailure(const Component* c, const char* hook, const char* what);

namespace detail {
void EnterEngineCode();
void LeaveEngineCode();
bool InEngineCode();
}  // namespace detail

// Held while the engine calls game code or walks its own structures. A Destroy made meanwhile is
// queued, never carried out under the caller's feet; between frames the queue is carried out
// when the outermost such scope ends.
struct EngineBusy {
  EngineBusy() { detail::EnterEngineCode(); }
  ~EngineBusy() { detail::LeaveEngineCode(); }
  EngineBusy(const EngineBusy&) = delete;
  EngineBusy& operator=(const EngineBusy&) = delete;
};

template <class F>
void RunHook(const Component* c, const char* hook, F&& f) {
  EngineBusy busy;
  try {
    f();
  } catch (const std::exception& e) {
    LogHookFailure(c, hook, e.what());
  } catch (...) {
    LogHookFailure(c, hook, "non-standard exception");
  }
}

}  // namespace spokes
