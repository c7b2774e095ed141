/*
 * Stores short secrets by key, in the desktop keyring through a child process or in one JSON
 * object file in the data folder. Save, Load and Erase each ask KeyringWanted first, then work on
 * the file through ReadFile and WriteFile when the keyring is off or did not settle the matter.
 * The two flags at the top are shared by all calls; once keyringBroken is set nothing here clears
 * it, so later calls go straight to the file.
 */
#include "services/AccountSecretStore.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/RecordJson.h"

extern char** environ;

namespace hotel {
namespace {
bool useKeyring = false;
bool keyringBroken = false;  // it failed to store or hung once: the file for this run
constexpr const char* kService = "hotel";
constexpr double kToolSeconds = 3;  // a locked keyring's prompt must not hang the game

// `status` holds the tool's exit code, or -1 when it was killed or ended by a signal; `ran` stays
// false when it could not be started.
struct ToolResult {
  bool ran = false;
  int status = -1;
  std::string out;
};

// Runs secret-tool with `args` (no shell), `input` on its stdin; killed after a bound.
ToolResult RunTool(const std::vector<std::string>& args, const std::string& input) {
  ToolResult r;
  int in[2], out[2];
  // Close-on-exec keeps the parent's pipe ends out of the child. A leaked write end of `in` would
  // stop the tool from ever seeing the end of its input.
  if (pipe2(in, O_CLOEXEC) != 0) return r;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return r;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, in[0], 0);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>("secret-tool"));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, "secret-tool", &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(in[0]);
  close(out[1]);
  if (rc != 0) {
    close(in[1]);
    close(out[0]);
    return r;
  }
  r.ran = true;
  if (!input.empty()) {
    const ssize_t w = write(in[1], input.data(), input.size());
    (void)w;
  }
  // Closing the write end marks the end of the input, also when there was none to send.
  close(in[1]);
  // A blocking read would wait on a silent tool past the deadline, so the loop polls output, exit
  // and clock in turn.
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kToolSeconds);
  char buf[512];
  for (;;) {
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n > 0) {
      r.out.append(buf, static_cast<std::size_t>(n));
      continue;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      while (read(out[0], buf, sizeof buf) > 0) {}
      r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    if (std::chrono::steady_clock::now() > end) {
      // SIGKILL cannot be ignored, so the blocking waitpid that follows returns soon and leaves no
      // zombie behind.
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      r.status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  close(out[0]);
  return r;
}

bool KeyringWanted() {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return useKeyring && !keyringBroken && bus && *bus;
}

// A missing path, file or object all give an empty object, so callers can search or assign without
// checking.
Json ReadFile() {
  const auto path = AccountSecretStore::FilePath();
  if (path.empty()) return Json::object();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Json::object();
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0 && text.size() < (1 << 16)) text.append(buf, static_cast<std::size_t>(n));
  close(fd);
  // With exceptions off, broken text becomes a discarded value, which fails the object test below
  // like a wrong type does.
  auto j = Json::parse(text, nullptr, false);
  if (!j.is_object()) {
    Log::Warning("the stored sign-in could not be read; the player signs in again");
    return Json::object();
  }
  return j;
}

// Writes a sibling temp file and renames it over the real one, so a failed write leaves the
// previous secrets in place.
bool WriteFile(const Json& j) {
  const auto path = AccountSecretStore::FilePath();
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  auto temp = path;
  temp += ".tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Error("the sign-in could not be stored in the data folder");
    return false;
  }
  fchmod(fd, 0600);  // an older file may have been made with other rights
  const std::string text = j.dump();
  bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // The flush comes before the rename, so the final name does not point at data still unwritten. A
  // short write keeps `ok` false even if the flush works.
  ok = fsync(fd) == 0 && ok;
  close(fd);
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::filesystem::remove(temp, ec);
    Log::Error("the sign-in could not be stored in the data folder");
    return false;
  }
  return true;
}
}  // namespace

void AccountSecretStore::UseDesktopKeyring(bool use) { useKeyring = use; }

std::filesystem::path AccountSecretStore::FilePath() {
  if (!Engine::HasCurrent() || Engine::Current().Options().dataDir.empty()) return {};
  return Engine::Current().Options().dataDir / kFileName;
}

bool AccountSecretStore::Save(const std::string& key, const std::string& value) {
  if (KeyringWanted()) {
    // The value goes through stdin because arguments show up in process listings.
    auto r = RunTool({"store", "--label=Hotel sign-in", "service", kService, "key", key}, value);
    if (!r.ran || r.status != 0) keyringBroken = true;
    if (r.ran && r.status == 0) {
      // One place only: a copy left in the file would outlive a keyring deletion.
      Json j = ReadFile();
      // erase returns the number of removed keys, so the file is not rewritten when the key was
      // absent.
      if (j.erase(key)) WriteFile(j);
      return true;
    }
  }
  Json j = ReadFile();
  j[key] = value;
  return WriteFile(j);
}

std::optional<std::string> AccountSecretStore::Load(const std::string& key) {
  if (KeyringWanted()) {
    auto r = RunTool({"lookup", "service", kService, "key", key}, "");
    if (r.ran && r.status == 0 && !r.out.empty()) return r.out;
    // A positive exit code, as for a key not found, leaves the keyring in use; a failed start or a
    // timeout turns it off. Either way the file is searched next.
    if (!r.ran || r.status < 0) keyringBroken = true;
  }
  Json j = ReadFile();
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

void AccountSecretStore::Erase(const std::string& key) {
  if (KeyringWanted())
    if (auto r = RunTool({"clear", "service", kService, "key", key}, ""); !r.ran || r.status < 0) keyringBroken = true;
  // The file is cleared whatever the keyring answered, since Save may have fallen back to it.
  Json j = ReadFile();
  if (j.erase(key)) WriteFile(j);
}

}  // namespace hotel
