#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace hotel {

enum class LogLevel { Info, Warning, Error };

// The engine's log. Goes to standard error; tests may install a sink to read it.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);
  // Replaces the sink; returns the previous one. An empty sink restores standard error.
  static Sink SetSink(Sink sink);
  // Hides Info lines on standard error (the simulator keeps its output short).
  static void SetQuiet(bool quiet);
};

}  // namespace hotel
