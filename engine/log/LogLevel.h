#pragma once

namespace spokes {

// Severity of a log message, lowest first; Off as a threshold silences everything.
enum class LogLevel { Debug, Info, Warn, Error, Off };

// "debug", "info", "warn", "error" or "off".
const char* LogLevelName(LogLevel level);

}  // namespace spokes
