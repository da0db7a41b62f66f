#pragma once
// Actions posted from any thread, run on the main thread when the engine drains the queue once
// per frame. Actions posted while draining run at the next drain; none is lost or run twice.
#include <functional>
#include <mutex>
#include <vector>

namespace spokes {

class MainThreadQueue {
 public:
  void Post(std::function<void()> action);
  void Drain();  // main thread only
  size_t pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::function<void()>> running_;
};

}  // namespace spokes
