/*
 * Runs the programs the online tests need as child processes: the server itself, its operator
 * commands and the PostgreSQL tools. The storage is settled when a ServerProcess is constructed,
 * either its own database on the shared cluster or its data folder, and both the server and its
 * commands are given that same choice, so each sees what the other wrote. One cluster serves the
 * whole test process: the first caller starts it under a mutex, later callers get the remembered
 * outcome, and it is removed at exit. A server can be stopped and started again on the same
 * storage and port.
 */
#include "server/ServerProcess.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

namespace hotel::test {
namespace {
// A file that cannot be opened reads as an empty string, so a log can be asked for before it
// exists.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs argv, waits, returns the exit code; standard output into `out` when given.
int RunProcess(const std::vector<std::string>& args, std::string* out, const std::string& asUser = {}) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return -1;
  std::vector<std::string> full;
  if (!asUser.empty()) full = {"/usr/sbin/runuser", "-u", asUser, "--"};
  full.insert(full.end(), args.begin(), args.end());
  pid_t pid = fork();
  if (pid == 0) {
    // Only standard output is captured; errors still appear on the test's own standard error.
    dup2(pipefd[1], 1);
    close(pipefd[0]);
    close(pipefd[1]);
    // The pointers refer into the strings of `full`, which must stay unchanged until execv. The
    // list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : full) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the atexit handlers inherited from the parent; a
    // plain exit could run StopPostgres from the child.
    _exit(127);
  }
  // While the parent holds a write end, read never reports the end of the output and the loop
  // below would hang.
  close(pipefd[1]);
  // The output is drained before waitpid. The other way round, a child that fills the pipe would
  // block on its write while the parent waits for it to exit.
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = read(pipefd[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
  close(pipefd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (out) *out = text;
  // A child ended by a signal gives -1, which no exit code can equal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Binding to port 0 lets the kernel pick an unused port, and getsockname tells which. The socket
// is closed again so that PostgreSQL can bind the port.
int FreePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  close(s);
  return ntohs(a.sin_port);
}

// `tried` without `up` means that the start failed, with the reason in `why`. `next` numbers the
// databases created so far.
struct Cluster {
  bool tried = false;
  bool up = false;
  std::string why;
  std::filesystem::path dir;
  int port = 0;
  int next = 0;
  std::string user;  // who runs the cluster: postgres when we are root
};
Cluster& TheCluster() {
  static Cluster c;
  return c;
}
std::mutex clusterMutex;
const std::string kPgBin = "/usr/lib/postgresql/15/bin/";
}  // namespace

bool TestDatabase::UsesPostgres() {
  const char* v = std::getenv("HOTEL_TEST_DATABASE");
  return v && std::string(v) == "postgres";
}

bool TestDatabase::StartPostgres(std::string* why) {
  std::lock_guard lock(clusterMutex);
  Cluster& c = TheCluster();
  // A failed start is not attempted again; every later call gets the first reason.
  if (c.tried) {
    if (why) *why = c.why;
    return c.up;
  }
  c.tried = true;
  if (access((kPgBin + "initdb").c_str(), X_OK) != 0) {
    c.why = "PostgreSQL is not installed (" + kPgBin + "initdb)";
    if (why) *why = c.why;
    return false;
  }
  std::random_device rd;
  c.dir = std::filesystem::temp_directory_path() / ("hotel-pg-" + std::to_string(rd()));
  std::filesystem::create_directories(c.dir);
  // PostgreSQL refuses to run as root, so root hands the folder to the postgres user and runs the
  // tools as that user.
  c.user = geteuid() == 0 ? "postgres" : "";
  if (!c.user.empty()) RunProcess({"/bin/chown", "-R", "postgres", c.dir.string()}, nullptr);
  std::string out;
  if (RunProcess({kPgBin + "initdb", "-D", (c.dir / "data").string(), "-A", "trust", "-U", "postgres", "--no-sync"},
                 &out, c.user) != 0) {
    c.why = "initdb failed: " + out;
    if (why) *why = c.why;
    return false;
  }
  c.port = FreePort();
  // Tests need no durability; a benchmark asks for it (HOTEL_TEST_PG_DURABLE=1).
  const char* durable = std::getenv("HOTEL_TEST_PG_DURABLE");
  // -k puts the Unix socket in the cluster's own folder, because the default socket folder may not
  // be writable for this user.
  const std::string opts = "-p " + std::to_string(c.port) + " -k " + c.dir.string() +
                           " -c listen_addresses=127.0.0.1 -c max_connections=200" +
                           (durable && std::string(durable) == "1" ? "" : " -c fsync=off");
  // -w returns once the cluster accepts connections. -l matters too: without a log file the
  // database process would keep RunProcess's pipe open and its read loop would not end.
  if (RunProcess({kPgBin + "pg_ctl", "-D", (c.dir / "data").string(), "-o", opts, "-l", (c.dir / "log").string(), "-w",
                  "start"},
                 &out, c.user) != 0) {
    c.why = "pg_ctl start failed: " + out + ReadAll(c.dir / "log");
    if (why) *why = c.why;
    return false;
  }
  c.up = true;
  // Registered after the static Cluster was constructed, so at exit it runs before that object is
  // destroyed.
  std::atexit(StopPostgres);
  return true;
}

std::string TestDatabase::NewPostgresUrl() {
  std::lock_guard lock(clusterMutex);
  Cluster& c = TheCluster();
  // With process id 4321 the names run hotel_4321_1, hotel_4321_2 and so on. The lock keeps two
  // callers from taking the same number.
  const std::string name = "hotel_" + std::to_string(getpid()) + "_" + std::to_string(++c.next);
  RunProcess({"/usr/bin/psql", "-h", "127.0.0.1", "-p", std::to_string(c.port), "-U", "postgres", "-q", "-c",
              "CREATE DATABASE " + name},
             nullptr);
  return "postgresql://postgres@127.0.0.1:" + std::to_string(c.port) + "/" + name;
}

void TestDatabase::StopPostgres() {
  Cluster& c = TheCluster();
  if (!c.up) return;
  // Cleared first, so a second call does nothing.
  c.up = false;
  // An immediate stop skips the orderly shutdown, which is fine for data deleted right after.
  RunProcess({kPgBin + "pg_ctl", "-D", (c.dir / "data").string(), "-m", "immediate", "-w", "stop"}, nullptr, c.user);
  std::error_code ec;
  std::filesystem::remove_all(c.dir, ec);
}

ServerProcess::ServerProcess(std::filesystem::path dataDir, std::vector<std::string> extraArgs)
    : dataDir_(std::move(dataDir)), extraArgs_(std::move(extraArgs)) {
  std::filesystem::create_directories(dataDir_);
  // When the cluster is not up, the URL stays empty and StorageArgs falls back to the data folder.
  if (TestDatabase::UsesPostgres() && TestDatabase::StartPostgres(nullptr))
    databaseUrl_ = TestDatabase::NewPostgresUrl();
}

ServerProcess::~ServerProcess() { Stop(); }

std::vector<std::string> ServerProcess::StorageArgs() const {
  if (!databaseUrl_.empty()) return {"--database", databaseUrl_};
  return {"--data", dataDir_.string()};
}

bool ServerProcess::Start(int port) {
  if (pid_ > 0) return true;
  // Before the first start port_ is 0, which asks for a free port. Later it holds the port last
  // used, so clients keep a valid address across a restart.
  if (port < 0) port = port_;
  int pipefd[2];
  if (pipe(pipefd) != 0) return false;
  std::vector<std::string> args = {HOTEL_SERVER_BINARY, "serve", "--port", std::to_string(port), "--threads", "8"};
  for (auto& a : StorageArgs()) args.push_back(a);
  for (auto& a : extraArgs_) args.push_back(a);
  const auto logFile = dataDir_ / "server.log";
  // execv passes the environment on, so the child finds the key there and it stays off the command
  // line.
  setenv("HOTEL_SERVER_SIGNING_KEY", kSigningKey, 1);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipefd[1], 1);
    // Appending keeps the lines of earlier runs when a test restarts the server.
    int err = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    dup2(err, 2);
    close(pipefd[0]);
    close(pipefd[1]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipefd[1]);
  // The first line names the address it listens on.
  std::string line;
  // Reading blocks until the server reports its address, so no sleep or polling is needed. If the
  // server exits early, the pipe closes and the loop ends with what it has.
  char ch;
  while (read(pipefd[0], &ch, 1) == 1 && ch != '\n') line += ch;
  close(pipefd[0]);
  const auto colon = line.rfind(':');
  if (line.find("listening") == std::string::npos || colon == std::string::npos) {
    int status;
    // Collects the exited child so that no zombie is left. pid_ is still unset, so Running() stays
    // false.
    waitpid(pid, &status, 0);
    return false;
  }
  pid_ = pid;
  port_ = std::stoi(line.substr(colon + 1));
  return true;
}

void ServerProcess::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status;
  // Once this returns, the process is gone and its log is final. port_ is kept for the next Start.
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::string ServerProcess::LogText() const { return ReadAll(dataDir_ / "server.log"); }

// Works whether or not the server is running, because it depends on the storage alone. The storage
// arguments go after the command's own.
int ServerProcess::Command(const std::vector<std::string>& args, std::string* out) const {
  std::vector<std::string> full = {HOTEL_SERVER_BINARY};
  full.insert(full.end(), args.begin(), args.end());
  for (auto& a : StorageArgs()) full.push_back(a);
  return RunProcess(full, out);
}

}  // namespace hotel::test
