#pragma once
#include <string>
#include <vector>

namespace hotel::server {

// The command line of hotel-server: serve, config, giftcode, stats. Returns the exit code.
int RunCommandLine(const std::vector<std::string>& args);

}  // namespace hotel::server
