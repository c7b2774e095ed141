#include "platform/Analytics.h"

namespace hotel {
namespace {
Analytics::Listener& Current() {
  static Analytics::Listener listener;
  return listener;
}
}  // namespace

void Analytics::LogEvent(const std::string& event, const Params& params) {
  if (auto& l = Current()) l(event, params);
}

void Analytics::SetListener(Listener listener) { Current() = std::move(listener); }

}  // namespace hotel
