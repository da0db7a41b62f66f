#pragma once
// The engine's list of running routines and delayed calls, resumed at fixed frame phases.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace spokes {

class Component;

struct CoroutineState {
  Ref<Component> owner;
  const Component* ownerRaw = nullptr;  // identity for StopAllCoroutines after the owner is gone
  Routine root;
  Routine::Handle leaf;  // the innermost running routine (a child being awaited, or the root)
  WaitKind kind = WaitKind::None;
  double until = 0;          // game or real time at which a seconds wait ends
  uint64_t resumeFrame = 0;  // first frame on which the wait may end
  std::function<bool()> predicate;
  bool done = false;
  bool running = false;  // being resumed right now (cannot be destroyed from inside)
  std::string name;
};

struct InvokeEntry {
  Ref<Component> owner;
  const Component* ownerRaw = nullptr;
  std::string method;  // empty for callables
  std::function<void()> fn;
  double time = 0;         // game time at which it fires
  double repeatRate = -1;  // < 0: once
  bool cancelled = false;
};

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();

  CoroutineHandle Start(Component& owner, Routine routine, std::string name);
  void Stop(const CoroutineHandle& h);
  void StopAll(const Component& owner);

  void ResumeFixed();       // routines waiting for the fixed step
  void ResumeFrame();       // frame and time waits (phase 4)
  void ResumeEndOfFrame();  // end-of-frame waits (phase 6)
  void RemoveFinished();    // frees the frames of ended or stopped routines

  void AddInvoke(InvokeEntry e);
  void CancelInvokes(const Component& owner, const std::string* method);
  bool IsInvoking(const Component& owner, const std::string& method) const;
  void RunInvokes(double gameTime);

  size_t runningCount() const;

 private:
  void Resume(CoroutineState& s);
  template <class Pred>
  void ResumeWhere(Pred pred);

  std::vector<std::shared_ptr<CoroutineState>> states_;
  std::vector<InvokeEntry> invokes_;
  bool invoking_ = false;
  std::vector<InvokeEntry> addedWhileInvoking_;
};

}  // namespace spokes
