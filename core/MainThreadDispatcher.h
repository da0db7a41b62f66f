#pragma once
// The main-thread action queue as a scene service: any thread posts an action; the main thread
// runs it at the queue's next drain (once per frame, after Update).
#include <functional>

#include "core/Singleton.h"

namespace spokes {

class MainThreadDispatcher : public Singleton<MainThreadDispatcher> {
  SPOKES_COMPONENT(MainThreadDispatcher)
 public:
  // Thread-safe. Runs even when no dispatcher object exists: the queue belongs to the engine.
  static void Enqueue(std::function<void()> action);
};

}  // namespace spokes
