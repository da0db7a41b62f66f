/*
 * Runs coroutines piece by piece across frames and fires delayed calls by game time. Start runs a
 * routine at once up to its first wait; SetWait records that wait in the shared CoroutineState,
 * and the resume passes later pick the states whose wait has ended and continue the innermost
 * frame. Stopping or finishing only marks a state as done, and RemoveFinished destroys its frames
 * afterwards. Delayed calls follow the same pattern of marking first and erasing once the walk is
 * over.
 */
#include "engine/core/Scheduler.h"

#include "engine/log/Log.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

// ---- Routine -------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& o) noexcept {
  // Moving onto itself would destroy the frame and lose the handle. The source is emptied so that
  // just one Routine destroys a frame.
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// A finished child hands control straight to the routine awaiting it, and leaf moves back up so
// the next resume reaches that parent. A root has no continuation, so the no-op handle returns
// control to Scheduler::Resume.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.continuation) {
    if (p.state) p.state->leaf = Handle::from_address(p.continuation.address());
    return p.continuation;
  }
  return std::noop_coroutine();
}

// The child shares its parent's state, so a wait at any depth lands in one CoroutineState. If A
// awaits B and B waits two seconds, leaf is B; A continues only when B ends.
std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
  auto& cp = child.promise();
  cp.state = parent.promise().state;
  cp.continuation = parent;
  if (cp.state) cp.state->leaf = child;
  return child;
}

// Rethrows inside the parent at its await, so a child's exception climbs the chain until it is
// caught or reaches the root, where Resume logs it.
void Routine::ChildAwaiter::await_resume() const {
  if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

bool CoroutineHandle::isRunning() const {
  auto s = state_.lock();
  return s && !s->done;
}

namespace detail {
// The amount means seconds or frames, depending on kind. Started in frame 10, a wait of 3 frames
// gets resumeFrame 13, while a wait of 0 seconds gets 11 and so still gives up the rest of this
// frame.
void SetWait(Routine::Handle h, WaitKind kind, double amount, std::function<bool()> predicate) {
  CoroutineState* s = h.promise().state;
  if (!s) return;
  Engine& e = Engine::Current();
  s->leaf = h;
  s->kind = kind;
  s->predicate = std::move(predicate);
  // Frames are counted from the start of each frame, so "the next frame" is frameCount + 1
  // whether the wait begins inside a frame or between two.
  s->resumeFrame = e.time().frameCount + 1;
  switch (kind) {
    case WaitKind::Seconds:
      s->until = e.time().time + amount;
      break;
    case WaitKind::SecondsRealtime:
      s->until = e.time().realtimeSinceStartup + amount;
      break;
    case WaitKind::Frames:
      s->resumeFrame = e.time().frameCount + static_cast<uint64_t>(amount);
      break;
    case WaitKind::EndOfFrame:
      // The end of this very frame, or of the next one when waiting between frames.
      s->resumeFrame = e.time().frameCount + (e.inFrame() ? 0 : 1);
      break;
    default:
      break;
  }
}
}  // namespace detail

// ---- Scheduler -----------------------------------------------------------------------------

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
  // Frames are destroyed with their states; nothing may resume them after this.
  states_.clear();
}

CoroutineHandle Scheduler::Start(Component& owner, Routine routine, std::string name) {
  if (!routine.valid()) return {};
  auto s = std::make_shared<CoroutineState>();
  s->owner = &owner;
  s->ownerRaw = &owner;
  s->name = std::move(name);
  s->root = std::move(routine);
  // The link to the state must exist before the first resume, because SetWait records nothing
  // without it.
  s->root.handle().promise().state = s.get();
  s->leaf = s->root.handle();
  states_.push_back(s);
  // The first part runs inside Start, so the routine may already be done when the handle is
  // returned. The local shared_ptr keeps the state in place if a nested Start grows the list.
  Resume(*s);
  return CoroutineHandle(s);
}

void Scheduler::Resume(CoroutineState& s) {
  if (s.done) return;
  // Cleared first, so that a kind found afterwards is a wait begun during this resume.
  s.kind = WaitKind::None;
  s.running = true;
  s.leaf.resume();
  s.running = false;
  auto root = s.root.handle();
  // The root decides whether the routine has ended; a finished child merely passes control to its
  // parent.
  if (root.done()) {
    s.done = true;
    // Nothing awaits the root, so its exception is logged here instead of escaping into the frame
    // loop.
    if (root.promise().exception) {
      Component* owner = s.owner.get();
      try {
        std::rethrow_exception(root.promise().exception);
      } catch (const std::exception& ex) {
        Log::Error("routine '{}' of {} on '{}' failed: {}", s.name.empty() ? "?" : s.name,
                   owner ? owner->TypeName() : "a destroyed component",
                   owner && owner->gameObject() ? owner->gameObject()->name : "?", ex.what());
      } catch (...) {
        Log::Error("routine '{}' failed with a non-standard exception", s.name);
      }
    }
  }
}

// Only sets a mark, so a routine can stop itself: its code still runs on to the next suspension,
// and the frame is destroyed later by RemoveFinished.
void Scheduler::Stop(const CoroutineHandle& h) {
  if (auto s = h.lock()) s->done = true;
}

void Scheduler::StopAll(const Component& owner) {
  for (auto& s : states_)
    if (s->ownerRaw == &owner) s->done = true;
}

template <class Pred>
void Scheduler::ResumeWhere(Pred pred) {
  // Routines started while resuming are appended; they already ran to their first wait.
  const size_t n = states_.size();
  // Walks by index because a Start during a resume may reallocate the vector and invalidate
  // iterators.
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<CoroutineState> s = states_[i];  // keep alive while resuming
    if (s->done || s->running) continue;
    if (!s->owner) {  // its component was destroyed
      s->done = true;
      continue;
    }
    if (pred(*s)) Resume(*s);
  }
}

void Scheduler::ResumeFixed() {
  ResumeWhere([](CoroutineState& s) { return s.kind == WaitKind::FixedUpdate; });
}

// Time waits need both a later frame and the deadline. With 0.2 s frames, a 0.5 s wait begun at
// time 10.0 in frame 100 sees 10.2, 10.4 and 10.6, and ends in frame 103.
void Scheduler::ResumeFrame() {
  const TimeState& t = Engine::Current().time();
  ResumeWhere([&](CoroutineState& s) {
    switch (s.kind) {
      case WaitKind::Frames:
        return t.frameCount >= s.resumeFrame;
      case WaitKind::Seconds:
        return t.frameCount >= s.resumeFrame && t.time >= s.until;
      case WaitKind::SecondsRealtime:
        return t.frameCount >= s.resumeFrame && t.realtimeSinceStartup >= s.until;
      case WaitKind::Until:
        if (t.frameCount < s.resumeFrame) return false;
        // A missing predicate counts as fulfilled, and one that throws a std::exception ends the
        // routine.
        try {
          return s.predicate ? s.predicate() : true;
        } catch (const std::exception& ex) {
          Log::Error("routine '{}': wait condition failed: {}", s.name, ex.what());
          s.done = true;
          return false;
        }
      default:
        return false;
    }
  });
}

// A routine that waits for the end of the frame again during this pass is not visited twice; its
// resumeFrame is already met at the next frame's pass.
void Scheduler::ResumeEndOfFrame() {
  const uint64_t frame = Engine::Current().time().frameCount;
  ResumeWhere(
      [&](CoroutineState& s) { return s.kind == WaitKind::EndOfFrame && frame >= s.resumeFrame; });
}

void Scheduler::RemoveFinished() {
  std::erase_if(states_, [](const std::shared_ptr<CoroutineState>& s) {
    // A running state stays in the list even when done, since destroying a frame that is executing
    // is undefined behaviour.
    if (!s->done || s->running) return false;
    s->root = Routine();  // destroys the frame chain
    return true;
  });
}

size_t Scheduler::runningCount() const {
  return std::count_if(states_.begin(), states_.end(), [](auto& s) { return !s->done; });
}

// Calls added from inside a delayed call go to a side list, so the entry being run is not moved by
// a reallocation. They can fire from the next RunInvokes on.
void Scheduler::AddInvoke(InvokeEntry e) {
  if (invoking_)
    addedWhileInvoking_.push_back(std::move(e));
  else
    invokes_.push_back(std::move(e));
}

// A null method cancels all of the owner's calls. Entries are only marked, as this may be called
// while RunInvokes walks the list.
void Scheduler::CancelInvokes(const Component& owner, const std::string* method) {
  auto cancel = [&](InvokeEntry& e) {
    if (e.ownerRaw == &owner && (!method || e.method == *method)) e.cancelled = true;
  };
  for (auto& e : invokes_) cancel(e);
  for (auto& e : addedWhileInvoking_) cancel(e);
}

bool Scheduler::IsInvoking(const Component& owner, const std::string& method) const {
  auto match = [&](const InvokeEntry& e) {
    return !e.cancelled && e.ownerRaw == &owner && e.method == method && e.owner;
  };
  return std::any_of(invokes_.begin(), invokes_.end(), match) ||
         std::any_of(addedWhileInvoking_.begin(), addedWhileInvoking_.end(), match);
}

// Each due entry fires at most once per run. A repeat advances from its planned time, not from
// now: planned for 2.0 with rate 0.5 and run at 2.3, it is next due at 2.5, so lateness does not
// add up.
void Scheduler::RunInvokes(double gameTime) {
  invoking_ = true;
  for (size_t i = 0; i < invokes_.size(); ++i) {
    InvokeEntry& e = invokes_[i];
    if (e.cancelled || !e.owner || gameTime < e.time) continue;
    Component* owner = e.owner.get();
    if (e.fn) {
      RunHook(owner, e.method.empty() ? "Invoke" : e.method.c_str(), [&] { e.fn(); });
    } else if (!TypeRegistry::Get().Invoke(*owner, e.method, {})) {
      Log::Error("Invoke: {} on '{}' has no method '{}'", owner->TypeName(),
                 owner->gameObject() ? owner->gameObject()->name : "?", e.method);
      // Dropped at once, or a repeating call to a missing method would log the same error on every
      // run.
      e.cancelled = true;
      continue;
    }
    InvokeEntry& again = invokes_[i];  // the call may not grow invokes_, but stay safe
    if (again.repeatRate >= 0)
      again.time += std::max(again.repeatRate, 1e-4);
    else
      again.cancelled = true;
  }
  invoking_ = false;
  // Erasing waits until the walk is over so that indexes hold. The side list is merged afterwards,
  // and a cancelled entry in it is skipped and erased by the next run.
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled || !e.owner; });
  for (auto& e : addedWhileInvoking_) invokes_.push_back(std::move(e));
  addedWhileInvoking_.clear();
}

}  // namespace spokes
