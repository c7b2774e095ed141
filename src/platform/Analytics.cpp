/*
 * Forwards each report to the listener first and then to the installed service. Both live in
 * function-local statics, created on first use, and either may be empty, in which case it is
 * skipped.
 */
#include "platform/Analytics.h"

namespace hotel {
namespace {
Analytics::Listener& Current() {
  static Analytics::Listener listener;
  return listener;
}
std::shared_ptr<Analytics::Service>& Installed() {
  static std::shared_ptr<Analytics::Service> service;
  return service;
}
}  // namespace

void Analytics::LogEvent(const std::string& event, const Params& params) {
  if (auto& l = Current()) l(event, params);
  if (auto& s = Installed()) s->LogEvent(event, params);
}

void Analytics::TrackLevel(const std::string& kind, int value) {
  // The listener has no level call of its own, so the kind goes into the event name: "win" with 3
  // arrives as "track_level_win" with value "3".
  if (auto& l = Current()) l("track_level_" + kind, {{"value", std::to_string(value)}});
  if (auto& s = Installed()) s->TrackLevel(kind, value);
}

void Analytics::SetUserProperty(const std::string& name, const std::string& value) {
  if (auto& l = Current()) l("user_property", {{name, value}});
  if (auto& s = Installed()) s->SetUserProperty(name, value);
}

void Analytics::SetListener(Listener listener) { Current() = std::move(listener); }

std::shared_ptr<Analytics::Service> Analytics::SetService(std::shared_ptr<Service> service) {
  auto previous = std::move(Installed());
  Installed() = std::move(service);
  return previous;
}

// Non-owning: the pointer can dangle once SetService replaces the service.
Analytics::Service* Analytics::CurrentService() { return Installed().get(); }

}  // namespace hotel
