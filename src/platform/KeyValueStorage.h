#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace hotel {

// Small settings and flags by key: ints, floats and strings, kept in one file in the
// data folder that is rewritten atomically on every change. Without a path it only
// lives in memory (tests, tools).
class KeyValueStorage {
 public:
  explicit KeyValueStorage(std::filesystem::path file = {});

  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  const std::filesystem::path& file() const { return file_; }

 private:
  using Value = std::variant<int, float, std::string>;
  void Load();
  void Save() const;
  std::filesystem::path file_;
  std::map<std::string, Value> values_;
};

}  // namespace hotel
