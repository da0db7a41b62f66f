#pragma once
// A multicast event (C#-style `event Action`): subscribers are called in subscription order.
#include <functional>
#include <vector>

namespace spokes {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // `key` identifies the subscription for Unsubscribe (typically the subscribing component).
  void Subscribe(const void* key, Handler h) { handlers_.push_back({key, std::move(h)}); }
  // Removes the most recent subscription with this key (as C#'s -= removes the last match).
  void Unsubscribe(const void* key) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
      if (it->key == key) {
        handlers_.erase(std::next(it).base());
        return;
      }
  }
  void Invoke(Args... args) const {
    auto copy = handlers_;  // a handler may subscribe or unsubscribe while we call
    for (auto& h : copy) h.fn(args...);
  }
  size_t count() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

 private:
  struct Entry {
    const void* key;
    Handler fn;
  };
  std::vector<Entry> handlers_;
};

}  // namespace spokes
