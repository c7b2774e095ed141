#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace hotel::test {

// The database the online tests run on: SQLite files by default, or a throwaway
// PostgreSQL cluster when HOTEL_TEST_DATABASE=postgres.
class TestDatabase {
 public:
  static bool UsesPostgres();
  // Starts the cluster once per process; false (with the reason) when it cannot start.
  static bool StartPostgres(std::string* why);
  // A fresh, empty database on the cluster.
  static std::string NewPostgresUrl();
  static void StopPostgres();
};

// `hotel-server serve` as a child process on a loopback port, with its own data
// folder (and, under PostgreSQL, its own database). Its standard error is kept in a
// file that tests read.
class ServerProcess {
 public:
  explicit ServerProcess(std::filesystem::path dataDir, std::vector<std::string> extraArgs = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Starts on `port` (0: a free one, the first time; the same one again afterwards).
  bool Start(int port = -1);
  void Stop();
  bool Running() const { return pid_ > 0; }
  int port() const { return port_; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string LogText() const;
  // An operator command on the same storage; returns the exit code, output in `out`.
  int Command(const std::vector<std::string>& args, std::string* out = nullptr) const;

  static constexpr const char* kSigningKey = "test-signing-key-0123456789abcdef";

 private:
  std::vector<std::string> StorageArgs() const;
  std::filesystem::path dataDir_;
  std::vector<std::string> extraArgs_;
  std::string databaseUrl_;
  int pid_ = -1;
  int port_ = 0;
};

}  // namespace hotel::test
