#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "platform/DataFolderLock.h"
#include "support/TempDir.h"

namespace hotel::test {
namespace {

TEST(DataFolderLock, OneHolderAtATimeAndTheLockGoesWithItsHolder) {
  TempDir dir;
  const auto folder = dir.path() / "fresh";  // created on the way
  std::string error;
  auto first = DataFolderLock::Acquire(folder, &error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_EQ(DataFolderLock::Acquire(folder, &error), nullptr);
  EXPECT_NE(error.find("another game"), std::string::npos) << error;
  EXPECT_NE(error.find(folder.string()), std::string::npos) << error;
  first.reset();
  EXPECT_NE(DataFolderLock::Acquire(folder, &error), nullptr) << error;
}

// A second simulator on a folder in use says so and exits with status 2.
TEST(DataFolderLock, ASecondGameOnTheFolderRefusesToStart) {
  TempDir dir;
  std::string error;
  auto held = DataFolderLock::Acquire(dir.path(), &error);
  ASSERT_NE(held, nullptr) << error;
  const std::string command =
      std::string(HOTEL_SIM_BINARY) + " --level 1_1 --bot idle --data '" + dir.path().string() + "' 2>&1 >/dev/null";
  std::FILE* p = ::popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
  const int status = ::pclose(p);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << out;
  EXPECT_NE(out.find("another game is already using the data folder"), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "data.dat")) << "nothing written";
}

}  // namespace
}  // namespace hotel::test
