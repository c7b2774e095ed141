#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/KeyValueStorage.h"
#include "support/TempDir.h"

namespace hotel::test {
namespace {

TEST(KeyValueStorage, TypedValuesPersistAcrossInstances) {
  TempDir dir;
  const auto file = dir.path() / "settings.json";
  {
    KeyValueStorage s(file);
    EXPECT_EQ(s.GetInt("music_audio", 1), 1);
    s.SetInt("music_audio", 0);
    s.SetFloat("volume", 0.5f);
    s.SetString("Latest_login", "2026-12-22");
    s.SetInt("1201", 1);
    s.DeleteKey("1201");
  }
  KeyValueStorage s(file);
  EXPECT_EQ(s.GetInt("music_audio", 1), 0);
  EXPECT_FLOAT_EQ(s.GetFloat("volume"), 0.5f);
  EXPECT_EQ(s.GetString("Latest_login"), "2026-12-22");
  EXPECT_FALSE(s.HasKey("1201"));
  EXPECT_EQ(s.GetInt("volume", 7), 7) << "a value of another type reads as the default";
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp")) << "no temporary file is left behind";
}

TEST(KeyValueStorage, ADamagedFileIsKeptAsideAndDefaultsApply) {
  TempDir dir;
  const auto file = dir.path() / "settings.json";
  std::ofstream(file) << "{not json";
  KeyValueStorage s(file);
  EXPECT_EQ(s.GetInt("x", 3), 3);
  EXPECT_TRUE(std::filesystem::exists(file.string() + ".damaged"));
  s.SetInt("x", 4);
  EXPECT_EQ(KeyValueStorage(file).GetInt("x"), 4);
}

}  // namespace
}  // namespace hotel::test
