/*
 * Passes actions from posting threads to the draining one through two vectors. The lock covers
 * only the swap, so an action may itself call Post without deadlock.
 */
#include "engine/core/MainThreadQueue.h"

#include "engine/log/Log.h"

namespace spokes {

void MainThreadQueue::Post(std::function<void()> action) {
  if (!action) return;
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(action));
}

void MainThreadQueue::Drain() {
  {
    std::lock_guard lock(mutex_);
    running_.swap(queue_);
  }
  for (auto& action : running_) {
    try {
      action();
    } catch (const std::exception& e) {
      Log::Error("main-thread action failed: {}", e.what());
    } catch (...) {
      Log::Error("main-thread action failed with a non-standard exception");
    }
  }
  // Must be empty before the next swap, or these actions would run again.
  running_.clear();
}

size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace spokes
