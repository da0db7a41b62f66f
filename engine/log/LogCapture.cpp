/*
 * Keeps the messages a capture is handed and answers queries about them, with the list touched
 * only under the capture's own mutex, since one thread may log while another reads.
 */
#include "engine/log/LogCapture.h"

#include <algorithm>

namespace spokes {

// Construction and destruction live in Log.cpp, beside the registry they join and leave.

bool LogCapture::Contains(std::string_view fragment) const {
  // Takes no lock here, because Count locks the same non-recursive mutex.
  return Count(fragment) > 0;
}

std::size_t LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(),
                    [&](const LogEntry& e) { return e.text.find(fragment) != std::string::npos; }));
}

std::vector<LogEntry> LogCapture::entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

void LogCapture::Record(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  entries_.push_back({level, std::string(text)});
}

}  // namespace spokes
