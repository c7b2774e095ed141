/*
 * Checks that a data folder can be held by one game at a time, first with two requests inside one
 * process and then with a real simulator started against a held folder.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "platform/DataFolderLock.h"
#include "support/RunCommand.h"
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
  // Releasing the holder must free the folder at once, with no other cleanup, so the next request
  // succeeds.
  first.reset();
  EXPECT_NE(DataFolderLock::Acquire(folder, &error), nullptr) << error;
}

// A second simulator on a folder in use says so and exits with status 2.
TEST(DataFolderLock, ASecondGameOnTheFolderRefusesToStart) {
  TempDir dir;
  std::string error;
  auto held = DataFolderLock::Acquire(dir.path(), &error);
  ASSERT_NE(held, nullptr) << error;
  // The order of the redirections matters: stderr is first pointed at the captured output and only
  // then is stdout discarded, so run.out holds just the error text.
  const std::string command =
      std::string(HOTEL_SIM_BINARY) + " --level 1_1 --bot idle --data '" + dir.path().string() + "' 2>&1 >/dev/null";
  const auto run = test::RunCommand(command);
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.exitCode(), 2) << run.out;
  EXPECT_NE(run.out.find("another game is already using the data folder"), std::string::npos) << run.out;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "data.dat")) << "nothing written";
}

}  // namespace
}  // namespace hotel::test
