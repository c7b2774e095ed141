/*
 * Passes the arguments, without the program name, to RunCommandLine and exits with its result.
 */
#include <string>
#include <vector>

#include "OperatorCommands.h"

int main(int argc, char** argv) {
  return hotel::server::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}
