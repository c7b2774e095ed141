// The online suite: every test starts the real server. With HOTEL_TEST_DATABASE=postgres
// the servers run on a throwaway PostgreSQL cluster; where none can start, the run
// says why and counts as skipped.
#include <gtest/gtest.h>

#include <cstdio>

#include "server/ServerProcess.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (hotel::test::TestDatabase::UsesPostgres()) {
    std::string why;
    if (!hotel::test::TestDatabase::StartPostgres(&why)) {
      std::printf("SKIPPED: PostgreSQL cannot start here, so the online suite does not run on it: %s\n", why.c_str());
      return 77;
    }
  }
  return RUN_ALL_TESTS();
}
