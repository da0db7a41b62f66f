#pragma once
// Resumable routines with C++20 coroutines. A routine is owned by a component (StartCoroutine)
// and resumed by the engine at the frame phase its current wait belongs to:
//   WaitForFixedUpdate          after the physics step of the next fixed step
//   NextFrame / WaitForFrames   frame phase 4 (after Update) of a later frame
//   WaitForSeconds              phase 4 of the first frame whose game time has advanced by the
//                               duration since the wait began (stands still at time scale 0)
//   WaitForSecondsRealtime      the same in real time
//   WaitUntil / WaitWhile       phase 4, predicate checked every frame from the next one on
//   WaitForEndOfFrame           phase 6, after rendering
// Every wait, including a wait of 0 seconds, lasts at least until the next frame (the end-of-frame
// wait until the end of the current one). `co_await OtherRoutine()` runs the child at once and
// resumes the parent when it ends.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace spokes {

struct CoroutineState;

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    CoroutineState* state = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  Handle handle() const { return handle_; }

  // Awaiting a routine from another routine: the child runs at once, the parent resumes after it.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const;
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{handle_}; }

 private:
  Handle handle_;
};

enum class WaitKind : uint8_t {
  None,
  FixedUpdate,
  Frames,
  Seconds,
  SecondsRealtime,
  Until,
  EndOfFrame
};

// Handle to a started routine: stop it, ask whether it has ended, or await its end.
class CoroutineHandle {
 public:
  CoroutineHandle() = default;
  explicit CoroutineHandle(std::weak_ptr<CoroutineState> s) : state_(std::move(s)) {}
  bool isRunning() const;
  bool valid() const { return !state_.expired(); }
  std::shared_ptr<CoroutineState> lock() const { return state_.lock(); }

 private:
  std::weak_ptr<CoroutineState> state_;
};

namespace detail {
void SetWait(Routine::Handle h, WaitKind kind, double amount, std::function<bool()> predicate);
}

struct WaitForSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::SetWait(h, WaitKind::Seconds, seconds, {});
  }
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::SetWait(h, WaitKind::SecondsRealtime, seconds, {});
  }
  void await_resume() const noexcept {}
};

struct WaitForFrames {
  int frames = 1;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::SetWait(h, WaitKind::Frames, frames < 1 ? 1 : frames, {});
  }
  void await_resume() const noexcept {}
};

struct NextFrame : WaitForFrames {
  NextFrame() : WaitForFrames{1} {}
};

struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::EndOfFrame, 0, {}); }
  void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::FixedUpdate, 0, {}); }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::Until, 0, predicate); }
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    auto p = predicate;
    detail::SetWait(h, WaitKind::Until, 0, [p] { return !p(); });
  }
  void await_resume() const noexcept {}
};

// Awaiting a handle waits (frame phase 4) until that routine has ended.
struct WaitForCoroutine {
  CoroutineHandle target;
  bool await_ready() const noexcept { return !target.isRunning(); }
  void await_suspend(Routine::Handle h) const {
    auto t = target;
    detail::SetWait(h, WaitKind::Until, 0, [t] { return !t.isRunning(); });
  }
  void await_resume() const noexcept {}
};
inline WaitForCoroutine operator co_await(const CoroutineHandle& h) {
  return WaitForCoroutine{h};
}

}  // namespace spokes
