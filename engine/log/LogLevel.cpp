/*
 * Turns a log level into a fixed lowercase word.
 */
#include "engine/log/LogLevel.h"

namespace spokes {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warn:
      return "warn";
    case LogLevel::Error:
      return "error";
    case LogLevel::Off:
      return "off";
  }
  // Reached only when the value matches none of the enumerators.
  return "unknown";
}

}  // namespace spokes
