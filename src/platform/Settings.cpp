/*
 * Reads the build settings from the assets folder's JSON file, lays environment overrides on top
 * and caches the result. Current serves an Override value first; otherwise it parses again only
 * when nothing is loaded yet or the assets root has changed. The cache is a function-local static,
 * so it is built on first use.
 */
#include "platform/Settings.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "platform/AtomicFile.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/RecordJson.h"
#include "platform/Resources.h"

namespace hotel {
namespace {
struct Cache {
  std::filesystem::path root;
  bool loaded = false;
  BuildSettings values;
  std::optional<BuildSettings> overridden;
};
Cache& TheCache() {
  static Cache cache;
  return cache;
}

std::filesystem::path CurrentAssetsRoot() {
  if (Engine::HasCurrent()) return Engine::Current().Assets().root();
  return HOTEL_SOURCE_ASSETS;
}
}  // namespace

std::string Settings::EnvironmentName(std::string_view fieldName) {
  std::string out = "HOTEL_";
  for (char c : fieldName) {
    // An underscore goes before each capital, so apiBaseUrl gives HOTEL_API_BASE_URL.
    if (std::isupper(static_cast<unsigned char>(c))) out += '_';
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

BuildSettings Settings::Parse(std::string_view jsonText, const EnvLookup& env) {
  BuildSettings parsed;
  if (!jsonText.empty()) {
    // Parsed into a separate object, so a failure halfway leaves the fields of parsed empty.
    BuildSettings fromFile;
    std::string error;
    // The message names the problem only; the text holds secrets.
    if (FromJson(jsonText, fromFile, &error)) parsed = std::move(fromFile);
    else
      Log::Warning("build settings ignored: " + error);
  }
  if (env) {
    BuildSettings::VisitFields(parsed, [&](const char* name, std::string& value) {
      if (const char* v = env(EnvironmentName(name).c_str())) value = v;
    });
  }
  return parsed;
}

const BuildSettings& Settings::Current() {
  Cache& cache = TheCache();
  if (cache.overridden) return *cache.overridden;
  const auto root = CurrentAssetsRoot();
  if (!cache.loaded || cache.root != root) {
    std::string error;
    auto text = AtomicFile::Read(root / "settings.json", &error);
    if (!text) Log::Warning(error.empty() ? "no build settings file; using the environment only" : error);
    cache.values = Parse(text.value_or(""), [](const char* name) { return std::getenv(name); });
    cache.root = root;
    // Set even when the file was missing, so later calls for the same folder neither read it again
    // nor repeat the warning.
    cache.loaded = true;
  }
  return cache.values;
}

void Settings::Override(std::optional<BuildSettings> settings) { TheCache().overridden = std::move(settings); }

}  // namespace hotel
