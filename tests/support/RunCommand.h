#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace hotel::test {

// What a shell command printed and how it ended.
struct CommandRun {
  bool started = false;
  int status = -1;  // as waitpid reports it
  std::string out;

  int exitCode() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
};

inline CommandRun RunCommand(const std::string& command) {
  CommandRun run;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  run.started = true;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  run.status = ::pclose(pipe);
  return run;
}

}  // namespace hotel::test
