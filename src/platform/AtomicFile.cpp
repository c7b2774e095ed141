/*
 * Replaces a file by renaming a flushed temporary file over it, so a reader opening the path finds
 * the old content or the new. Write runs WriteTemp, the rename and SyncFolder in that order;
 * whoever calls WriteTemp directly has the last two steps still to do. Read checks the file it has
 * opened rather than the path, and KeepAside moves an unusable file to a numbered name. Failures
 * come back as false or nullopt, with the reason in the error string if one was passed.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>

namespace hotel {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // One write may take fewer bytes than asked, so the loop advances by what was taken. A signal
    // arriving before any byte was written gives EINTR, which is retried.
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// Renames without replacing an existing file. Returns 0, or the errno of the failure.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // These codes mean the kernel or file system lacks the flag, so the fallback below runs. Other
  // errors, EEXIST among them, are final.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
  // The file system cannot refuse to replace; the caller checked that `to` is free.
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

std::optional<std::filesystem::path> AtomicFile::KeepAside(const std::filesystem::path& path, std::string* error) {
  if (error) error->clear();
  std::error_code ec;
  // symlink_status looks at the link itself, so a dangling link counts as present and is moved
  // aside too.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return std::nullopt;
  constexpr int kMaxKept = 10000;
  // With ".damaged-1" and ".damaged-2" taken, the file becomes ".damaged-3". The cap keeps the
  // search finite.
  for (int n = 1; n <= kMaxKept; ++n) {
    std::filesystem::path candidate = path;
    candidate += ".damaged-" + std::to_string(n);
    if (std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) continue;
    const int code = RenameNoReplace(path, candidate);
    if (code == 0) return candidate;
    // The name was taken between the test and the rename; try the next number.
    if (code == EEXIST) continue;
    if (error) *error = std::strerror(code);
    return std::nullopt;
  }
  if (error) *error = std::to_string(kMaxKept) + " kept files already";
  return std::nullopt;
}

void AtomicFile::SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which means the current folder.
  const std::string name = folder.empty() ? std::string(".") : folder.string();
  const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string AtomicFile::TempPrefixFor(const std::filesystem::path& path) { return path.filename().string() + ".tmp-"; }

std::filesystem::path AtomicFile::TempPathFor(const std::filesystem::path& path) {
  static std::atomic<unsigned long> counter{0};
  std::filesystem::path temp = path;
  // The first call in process 42 for "save.json" gives "save.json.tmp-42-1". Staying in the
  // target's folder keeps both on one file system, which rename requires.
  temp.replace_filename(TempPrefixFor(path) + std::to_string(::getpid()) + "-" + std::to_string(++counter));
  return temp;
}

std::optional<std::filesystem::path> AtomicFile::WriteTemp(const std::filesystem::path& path, std::string_view bytes,
                                                           std::string* error, std::size_t maxBytes) {
  auto fail = [&](const char* step, int code) -> std::optional<std::filesystem::path> {
    if (error) *error = std::string("cannot ") + step + " " + Quoted(path) + ": " + std::strerror(code);
    return std::nullopt;
  };
  // Content of exactly maxBytes passes, matching the limit in Read.
  if (bytes.size() > maxBytes) {
    if (error)
      *error = "refusing to write " + Quoted(path) + ": " + std::to_string(bytes.size()) + " bytes is more than the " +
               std::to_string(maxBytes) + " that can be read back";
    return std::nullopt;
  }
  std::error_code ec;
  // A failure to create the folder is not reported here; the open below then fails and gives the
  // reason.
  if (path.has_parent_path() && !std::filesystem::exists(path.parent_path(), ec))
    std::filesystem::create_directories(path.parent_path(), ec);
  const std::filesystem::path temp = TempPathFor(path);
  // O_EXCL makes the open fail if the name exists, so a leftover is never written into.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return fail("create a temporary file for", errno);
  const char* step = nullptr;
  if (!WriteAll(fd, bytes)) step = "write";
  else if (::fsync(fd) != 0)
    step = "flush";
  // errno is saved before close, which may overwrite it.
  int code = step ? errno : 0;
  // A close error counts only when the earlier steps succeeded; otherwise the first failure is the
  // one reported.
  if (::close(fd) != 0 && !step) {
    step = "close";
    code = errno;
  }
  if (step) {
    ::unlink(temp.c_str());
    return fail(step, code);
  }
  return temp;
}

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes, std::string* error,
                       std::size_t maxBytes) {
  const auto temp = WriteTemp(path, bytes, error, maxBytes);
  if (!temp) return false;
  if (::rename(temp->c_str(), path.c_str()) != 0) {
    // Saved first, because unlink may change errno.
    const int code = errno;
    ::unlink(temp->c_str());
    if (error) *error = "cannot replace " + Quoted(path) + ": " + std::strerror(code);
    return false;
  }
  // The rename is flushed through its folder; the result of that flush does not affect the return
  // value.
  SyncFolder(path.parent_path());
  return true;
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path, std::string* error,
                                            std::size_t maxBytes) {
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (error) *error = "cannot read " + Quoted(path) + ": " + why;
    return std::nullopt;
  };
  if (error) error->clear();
  // Non-blocking: opening a pipe with no writer must not wait for one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int code = errno;
    // A missing file leaves error empty, which is how callers tell it from an unusable one.
    if (code == ENOENT) return std::nullopt;
    return fail(std::strerror(code));
  }
  std::string bytes;
  std::string problem;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    problem = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    problem = "not a regular file";
  } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    problem = "its " + std::to_string(info.st_size) + " bytes are more than the limit of " + std::to_string(maxBytes);
  } else {
    // Growing the string can throw; catching it here lets the descriptor be closed below.
    try {
      // One byte more than the limit tells a file that grew meanwhile.
      bytes.resize(std::min<std::size_t>(static_cast<std::size_t>(info.st_size), maxBytes) + 1);
      std::size_t done = 0;
      while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
          problem = std::strerror(errno);
          break;
        }
        // End of file, the usual way out, since the buffer is larger than the size reported.
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
      }
      // With a limit of 10 and a file of 10 bytes the buffer holds 11; filling the eleventh proves
      // that the file grew.
      if (problem.empty() && done > maxBytes)
        problem = "it grew past the limit of " + std::to_string(maxBytes) + " bytes";
      // Drops the spare byte and whatever a shrunken file did not fill.
      bytes.resize(done);
    } catch (const std::exception& e) {
      problem = e.what();
    }
  }
  ::close(fd);
  if (!problem.empty()) return fail(problem);
  return bytes;
}

}  // namespace hotel
