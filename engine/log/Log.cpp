#include "engine/log/Log.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "engine/log/LogCapture.h"

namespace spokes {
namespace {

spdlog::level::level_enum ToSpdlog(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return spdlog::level::debug;
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warn:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
    case LogLevel::Off:
      break;
  }
  return spdlog::level::off;
}

// Our own logger rather than spdlog's default one, so that a library that reconfigures the
// default logger does not change the game's output.
spdlog::logger& Console() {
  static const std::shared_ptr<spdlog::logger> logger = [] {
    auto made = std::make_shared<spdlog::logger>(
        "spokes", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    made->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    made->set_level(spdlog::level::trace);  // the threshold is applied before the text is built
    made->flush_on(spdlog::level::warn);
    return made;
  }();
  return *logger;
}

std::atomic<LogLevel> consoleThreshold{LogLevel::Info};
// Lowest minimum of the live captures (Off when there are none); read without the lock so that
// a disabled message costs one atomic load.
std::atomic<LogLevel> captureThreshold{LogLevel::Off};

struct CaptureRegistry {
  std::mutex mutex;
  std::vector<LogCapture*> captures;
};

CaptureRegistry& Registry() {
  static CaptureRegistry registry;
  return registry;
}

void RecomputeCaptureThreshold(const std::vector<LogCapture*>& captures) {
  LogLevel lowest = LogLevel::Off;
  for (const LogCapture* capture : captures) lowest = std::min(lowest, capture->minimum());
  captureThreshold.store(lowest);
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  if (level == LogLevel::Off) return;
  if (level >= captureThreshold.load(std::memory_order_relaxed)) {
    CaptureRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    bool claimed = false;
    for (LogCapture* capture : registry.captures) {
      if (capture->scope() == LogCapture::Scope::All && level >= capture->minimum()) {
        capture->Record(level, message);
        claimed = true;
      }
    }
    // Nobody expected it: the newest unclaimed capture that wants this level takes it.
    for (auto it = registry.captures.rbegin(); !claimed && it != registry.captures.rend(); ++it) {
      if ((*it)->scope() == LogCapture::Scope::Unclaimed && level >= (*it)->minimum()) {
        (*it)->Record(level, message);
        claimed = true;
      }
    }
  }
  if (level >= consoleThreshold.load(std::memory_order_relaxed)) {
    Console().log(ToSpdlog(level), "{}", message);
  }
}

void Log::SetLevel(LogLevel threshold) {
  consoleThreshold.store(threshold);
}

LogLevel Log::level() {
  return consoleThreshold.load();
}

bool Log::IsEnabled(LogLevel level) {
  if (level == LogLevel::Off) return false;
  return level >= consoleThreshold.load(std::memory_order_relaxed) ||
         level >= captureThreshold.load(std::memory_order_relaxed);
}

LogCapture::LogCapture(LogLevel minimum, Scope scope) : minimum_(minimum), scope_(scope) {
  CaptureRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  registry.captures.push_back(this);
  RecomputeCaptureThreshold(registry.captures);
}

LogCapture::~LogCapture() {
  CaptureRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  std::erase(registry.captures, this);
  RecomputeCaptureThreshold(registry.captures);
}

}  // namespace spokes
