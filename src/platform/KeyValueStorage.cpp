/*
 * Keeps typed values in an ordered map and mirrors the whole map to one JSON file. The constructor
 * reads the file once; after that the getters answer from memory, and a change updates the map
 * first and then writes all of it back. On disk a value is an object with its kind under "t" and
 * its content under "v", so the int 3 under key "a" becomes {"a":{"t":"i","v":3}}. The kind lets a
 * load restore the same variant alternative that was saved.
 */
#include "platform/KeyValueStorage.h"

#include <nlohmann/json.hpp>

#include "platform/RecordJson.h"

#include "platform/AtomicFile.h"
#include "platform/Log.h"

namespace hotel {

KeyValueStorage::KeyValueStorage(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void KeyValueStorage::Load() {
  if (file_.empty()) return;
  std::string error;
  auto text = AtomicFile::Read(file_, &error);
  if (!text) {
    if (error.empty()) return;  // no settings yet
    // Unusable (a pipe, a folder, far too large): moved out of the way of the next save.
    std::string why;
    const auto kept = AtomicFile::KeepAside(file_, &why);
    Log::Error("settings: " + error + "; " + (kept ? "kept as '" + kept->string() + "'" : "not kept aside: " + why) +
               ", starting with defaults");
    return;
  }
  auto doc = ParseJsonBounded(*text);
  if (!doc.is_object()) {
    // Keep the damaged file for inspection (never over an earlier kept one); start with no settings.
    std::string why;
    const auto kept = AtomicFile::KeepAside(file_, &why);
    Log::Error("settings file '" + file_.string() + "' is damaged; " +
               (kept ? "kept as '" + kept->string() + "'" : "could not be kept aside: " + why) +
               ", starting with defaults");
    return;
  }
  for (auto& [key, v] : doc.items()) {
    // Entries are checked one at a time, so a malformed one is skipped without losing the others.
    // It is gone from the file after the next save, which writes only what values_ holds.
    if (!v.is_object() || !v.contains("t") || !v.contains("v")) continue;
    const auto& t = v["t"];
    const auto& val = v["v"];
    if (t == "i" && val.is_number_integer()) values_[key] = val.get<int>();
    else if (t == "f" && val.is_number())
      values_[key] = val.get<float>();
    else if (t == "s" && val.is_string())
      values_[key] = val.get<std::string>();
  }
}

void KeyValueStorage::Save() const {
  if (file_.empty()) return;
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [key, v] : values_) {
    if (auto* i = std::get_if<int>(&v)) doc[key] = {{"t", "i"}, {"v", *i}};
    else if (auto* f = std::get_if<float>(&v))
      doc[key] = {{"t", "f"}, {"v", *f}};
    else
      doc[key] = {{"t", "s"}, {"v", std::get<std::string>(v)}};
  }
  std::string error;
  // With the replace handler, invalid UTF-8 in a string becomes a replacement character; the
  // default handler would throw out of the setter that called Save. After a failed write the new
  // value still holds in memory.
  if (!AtomicFile::Write(file_, doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), &error))
    Log::Error("settings: " + error);
}

int KeyValueStorage::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // No conversion between kinds: after SetFloat("a", 2), GetInt("a", 5) gives 5, although
  // HasKey("a") is true.
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return defaultValue;
}

float KeyValueStorage::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return defaultValue;
}

std::string KeyValueStorage::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return defaultValue;
}

void KeyValueStorage::SetInt(const std::string& key, int value) {
  values_[key] = value;
  Save();
}
void KeyValueStorage::SetFloat(const std::string& key, float value) {
  values_[key] = value;
  Save();
}
void KeyValueStorage::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  Save();
}
bool KeyValueStorage::HasKey(const std::string& key) const { return values_.count(key) != 0; }
void KeyValueStorage::DeleteKey(const std::string& key) {
  // Deleting a key that is not there leaves the file untouched.
  if (values_.erase(key)) Save();
}
void KeyValueStorage::DeleteAll() {
  values_.clear();
  Save();
}

}  // namespace hotel
