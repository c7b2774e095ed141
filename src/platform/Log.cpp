/*
 * Hands a message of any level to the installed sink, or without one writes it to standard error
 * with a prefix for warnings and errors.
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>

namespace hotel {
namespace {
std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}
bool quietInfo = false;
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  Sink sink;
  {
    // The sink is copied under the lock and called outside it, so a sink may itself log without
    // deadlocking on this non-recursive mutex.
    std::lock_guard lock(LogMutex());
    sink = CurrentSink();
  }
  if (sink) {
    sink(level, text);
    return;
  }
  if (level == LogLevel::Info && quietInfo) return;
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  std::lock_guard lock(LogMutex());
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(LogMutex());
  auto old = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return old;
}

void Log::SetQuiet(bool quiet) { quietInfo = quiet; }

}  // namespace hotel
