#pragma once
#include <optional>
#include <string>

#include "data/TableRanges.h"
#include "platform/Log.h"
#include "platform/RecordJson.h"

namespace hotel {

// Where a table's text comes from: the remote configuration value for its key when
// this run's fetch has finished and the value is not empty, else the text resource.
class TableSource {
 public:
  struct Text {
    std::string text;
    bool remote = false;
  };
  static std::optional<Text> Read(const std::string& remoteKey, const std::string& resourceName);
  static std::optional<std::string> ReadResource(const std::string& resourceName);

  // Parses the table from its source into `out` (left as it was on failure). A remote
  // value that does not parse gives way to the bundled resource.
  template <class T>
  static bool Load(const std::string& remoteKey, const std::string& resourceName, T& out) {
    auto source = Read(remoteKey, resourceName);
    if (!source) {
      Log::Error("table '" + resourceName + "' is missing");
      return false;
    }
    std::string error;
    T parsed;
    if (FromJson(source->text, parsed, &error)) {
      out = std::move(parsed);
      if constexpr (requires { TableRanges::Check(out); }) TableRanges::Report(resourceName, TableRanges::Check(out));
      return true;
    }
    if (source->remote) {
      Log::Warning("remote table '" + remoteKey + "' unusable (" + error + "); using the bundled one");
      auto text = ReadResource(resourceName);
      T bundled;
      if (text && FromJson(*text, bundled, &error)) {
        out = std::move(bundled);
        if constexpr (requires { TableRanges::Check(out); }) TableRanges::Report(resourceName, TableRanges::Check(out));
        return true;
      }
      if (!text) error = "missing";
    }
    Log::Error("table '" + resourceName + "' unusable: " + error);
    return false;
  }
};

}  // namespace hotel
