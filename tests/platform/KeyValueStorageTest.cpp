/*
 * Checks that a settings file keeps typed values from one instance to the next, and that a file it
 * cannot use is moved aside under a numbered name while defaults apply. The tests work on real
 * files in a temporary folder and open new instances on the same path to see what reached the
 * disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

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
    // The inner scope ends this instance before the next one opens the file, so the later reads
    // come from disk.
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
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "no temporary file is left behind";
}

TEST(KeyValueStorage, ADamagedFileIsKeptAsideAndDefaultsApply) {
  TempDir dir;
  const auto file = dir.path() / "settings.json";
  std::ofstream(file) << "{not json";
  KeyValueStorage s(file);
  EXPECT_EQ(s.GetInt("x", 3), 3);
  EXPECT_TRUE(std::filesystem::exists(file.string() + ".damaged-1"));
  s.SetInt("x", 4);
  // The first instance is still alive here, so the new value must already have been written by
  // SetInt itself.
  EXPECT_EQ(KeyValueStorage(file).GetInt("x"), 4);
}

TEST(KeyValueStorage, EveryDamagedCopyIsKeptAndNothingBlocks) {
  TempDir dir;
  const auto file = dir.path() / "settings.json";
  std::ofstream(file) << "{first";
  KeyValueStorage{file};
  // This text is valid JSON but an array, which counts as damaged just like broken text.
  std::ofstream(file) << "[\"second\"]";
  KeyValueStorage{file};
  std::ofstream(file) << std::string(300, '[');  // nests too deeply to parse
  KeyValueStorage{file};
  // mkfifo fails if the name is taken, so its success also shows that the third damaged file was
  // moved and not copied.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << "a pipe with no writer would block a plain open";
  KeyValueStorage piped(file);
  EXPECT_EQ(piped.GetInt("x", 3), 3);
  auto text = [&](int n) {
    std::ifstream in(file.string() + ".damaged-" + std::to_string(n));
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(text(1), "{first");
  EXPECT_EQ(text(2), "[\"second\"]");
  EXPECT_EQ(text(3), std::string(300, '['));
  EXPECT_TRUE(std::filesystem::is_fifo(file.string() + ".damaged-4"));
  // The pipe was moved aside too, so the new value goes to an ordinary file that a fresh instance
  // can read.
  piped.SetInt("x", 5);
  EXPECT_EQ(KeyValueStorage(file).GetInt("x"), 5);
}

}  // namespace
}  // namespace hotel::test
