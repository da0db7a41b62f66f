#pragma once
// Calls game code on behalf of the engine: an exception thrown by a hook is logged with the
// component, its object and the hook's name, and the frame goes on.
#include <exception>

namespace spokes {

class Component;
void LogHookFailure(const Component* c, const char* hook, const char* what);

template <class F>
void RunHook(const Component* c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    LogHookFailure(c, hook, e.what());
  } catch (...) {
    LogHookFailure(c, hook, "non-standard exception");
  }
}

}  // namespace spokes
