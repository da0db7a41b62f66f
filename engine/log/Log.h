#pragma once

// The engine's and the game's log. Messages are formatted with fmt's syntax
// (`Log::Error("cannot open {}", path)`) and written to standard error. Only fmt/core.h is seen
// here: the logging backend stays inside Log.cpp so that this widely included header stays cheap.
// Thread-safe: any thread may log.

#include <string_view>
#include <utility>

#include <fmt/core.h>

#include "engine/log/LogLevel.h"

namespace spokes {

class Log {
 public:
  template <typename... Args>
  static void Debug(fmt::format_string<Args...> format, Args&&... args) {
    Emit(LogLevel::Debug, format, std::forward<Args>(args)...);
  }
  template <typename... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Emit(LogLevel::Info, format, std::forward<Args>(args)...);
  }
  template <typename... Args>
  static void Warn(fmt::format_string<Args...> format, Args&&... args) {
    Emit(LogLevel::Warn, format, std::forward<Args>(args)...);
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Emit(LogLevel::Error, format, std::forward<Args>(args)...);
  }

  // Logs a text that is already complete (a message built at run time, an error text).
  static void Write(LogLevel level, std::string_view message);

  // Messages below the threshold are not written to the console (captures still see theirs).
  static void SetLevel(LogLevel threshold);
  static LogLevel level();

  // Whether a message at this level reaches the console or a live capture; formatting is skipped
  // when it does not.
  static bool IsEnabled(LogLevel level);

 private:
  template <typename... Args>
  static void Emit(LogLevel level, fmt::format_string<Args...> format, Args&&... args) {
    if (IsEnabled(level)) Write(level, fmt::format(format, std::forward<Args>(args)...));
  }
};

}  // namespace spokes
