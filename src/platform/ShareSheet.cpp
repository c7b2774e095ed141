/*
 * Saves a share as a text file, with an optional screenshot beside it, and puts the text on the
 * clipboard when a window offers that. Share picks the folder, finds one free stem for both files,
 * takes the picture, writes the text and sets the clipboard last. Only the text file decides
 * success; a failed picture or clipboard just leaves its field unset. The folder comes from
 * running xdg-user-dir as a child process, with the data folder as the fallback.
 */
#include "platform/ShareSheet.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <system_error>

#include "platform/DateTime.h"
#include "platform/Log.h"
#include "platform/Resources.h"

extern char** environ;

namespace hotel {
namespace {

// Standard output of a program run without a shell, or nullopt when it did not run
// or did not exit with 0.
std::optional<std::string> RunForOutput(const char* program, const char* argument) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its own write end, or read would never report end of file after the child
  // exits.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return std::nullopt;
  }
  std::string out;
  char buffer[512];
  for (;;) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    // Output past the limit is still read and dropped, so the child cannot block on a full pipe.
    // The size is checked before appending, so out can reach 8191 + 512 = 8703 bytes.
    if (n > 0) {
      // A folder name, not a stream: more than this is not an answer.
      if (out.size() < 8192) out.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(fds[0]);
  int status = 0;
  // Reaps the child so it does not stay a zombie, and retries when a signal interrupts the wait.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

bool WriteWhole(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::path temporary = file;
  // Written beside the target and then renamed, so the final name never shows half a text.
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing first lets a failed write of buffered text, such as on a full disk, show in the
    // stream state.
    out.flush();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) std::filesystem::remove(temporary, ec);
  return !ec;
}

// "hotel-share-<local date and time>", numbered when a share of the same second exists.
std::filesystem::path FreeStem(const std::filesystem::path& folder) {
  const DateTime t = WallClock::LocalNow();
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "hotel-share-%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  std::error_code ec;
  std::filesystem::path stem = folder / stamp;
  // Both extensions must be free, as picture and text share the stem. If either file exists for
  // the bare stamp, the next try ends in -2, then -3.
  for (int n = 2; n < 1000; ++n) {
    std::filesystem::path png = stem, txt = stem;
    png += ".png";
    txt += ".txt";
    if (!std::filesystem::exists(png, ec) && !std::filesystem::exists(txt, ec)) break;
    stem = folder / (std::string(stamp) + "-" + std::to_string(n));
  }
  return stem;
}

}  // namespace

ShareSheet::Display& ShareSheet::Installed() {
  static Display display;
  return display;
}

std::filesystem::path ShareSheet::DesktopPicturesFolder() {
  const auto out = RunForOutput("xdg-user-dir", "PICTURES");
  if (!out) return {};
  std::string line = out->substr(0, out->find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  std::filesystem::path folder(line);
  if (line.empty() || !folder.is_absolute()) return {};
  std::error_code ec;
  if (const char* home = std::getenv("HOME"); home && *home) {
    // Compared in canonical form, so links or dot segments do not hide that this is the home
    // folder.
    if (std::filesystem::weakly_canonical(folder, ec) == std::filesystem::weakly_canonical(home, ec)) return {};
  }
  return folder;
}

std::filesystem::path ShareSheet::Folder(const std::filesystem::path& dataFolder) {
  std::filesystem::path folder = DesktopPicturesFolder();
  std::error_code ec;
  if (!folder.empty()) {
    std::filesystem::create_directories(folder, ec);
    // The error from create_directories is not looked at; this check decides whether the folder
    // can serve.
    if (std::filesystem::is_directory(folder, ec)) return folder;
    Log::Warning("the pictures folder " + folder.string() + " cannot be used; the share goes to the data folder");
  }
  folder = dataFolder.empty() ? DefaultDataFolder() : dataFolder;
  std::filesystem::create_directories(folder, ec);
  return folder;
}

ShareSheet::Outcome ShareSheet::Share(const Request& request, const std::filesystem::path& dataFolder) {
  Outcome outcome;
  const std::filesystem::path folder = Folder(dataFolder);
  const std::filesystem::path stem = FreeStem(folder);
  // Subject A, text B and url C become A, a blank line, B, then C on its own line.
  std::string text = request.subject.empty() ? "" : request.subject + "\n\n";
  text += request.text;
  if (!request.url.empty()) text += "\n" + request.url;
  text += "\n";

  const Display& display = Installed();
  if (request.captureScreen && display.capture) {
    std::filesystem::path png = stem;
    png += ".png";
    if (display.capture(png)) outcome.pictureFile = png;
  }
  std::filesystem::path txt = stem;
  txt += ".txt";
  if (!WriteWhole(txt, text)) {
    outcome.reason = "cannot write " + txt.string();
    return outcome;
  }
  outcome.textFile = txt;
  outcome.onClipboard = display.setClipboard && display.setClipboard(text);
  outcome.result = Result::Shared;
  return outcome;
}

}  // namespace hotel
