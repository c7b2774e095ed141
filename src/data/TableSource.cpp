/*
 * Picks a table's text at each call, tagged with its origin so that Load can retry with the
 * bundled resource when remote text does not parse.
 */
#include "data/TableSource.h"

#include "platform/Engine.h"
#include "platform/RemoteConfig.h"
#include "platform/Resources.h"

namespace hotel {

std::optional<std::string> TableSource::ReadResource(const std::string& resourceName) {
  // With no engine there are no assets to load from; the table counts as missing.
  if (!Engine::HasCurrent()) return std::nullopt;
  return Engine::Current().Assets().LoadText(resourceName);
}

std::optional<TableSource::Text> TableSource::Read(const std::string& remoteKey, const std::string& resourceName) {
  const RemoteConfig& remote = RemoteConfig::Current();
  if (remote.FetchFinishedThisRun()) {
    if (auto value = remote.GetValue(remoteKey); value && !value->empty()) return Text{std::move(*value), true};
  }
  if (auto text = ReadResource(resourceName)) return Text{std::move(*text), false};
  return std::nullopt;
}

}  // namespace hotel
