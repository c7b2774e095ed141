#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace hotel {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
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

// Makes a finished rename durable. Best effort: the data itself is already synced.
void SyncFolder(const std::filesystem::path& folder) {
  const std::string name = folder.empty() ? std::string(".") : folder.string();
  const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::filesystem::path AtomicFile::TempPathFor(const std::filesystem::path& path) { return path.string() + ".tmp"; }

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  auto fail = [&](const char* step, int code) {
    if (error) *error = std::string("cannot ") + step + " \"" + path.string() + "\": " + std::strerror(code);
    return false;
  };
  std::error_code ec;
  if (path.has_parent_path() && !std::filesystem::exists(path.parent_path(), ec))
    std::filesystem::create_directories(path.parent_path(), ec);
  const std::filesystem::path temp = TempPathFor(path);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return fail("create a temporary file for", errno);
  const char* step = nullptr;
  if (!WriteAll(fd, bytes)) step = "write";
  else if (::fsync(fd) != 0) step = "flush";
  int code = step ? errno : 0;
  if (::close(fd) != 0 && !step) {
    step = "close";
    code = errno;
  }
  if (!step && ::rename(temp.c_str(), path.c_str()) != 0) {
    step = "replace";
    code = errno;
  }
  if (step) {
    ::unlink(temp.c_str());
    return fail(step, code);
  }
  SyncFolder(path.parent_path());
  return true;
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    if (error) error->clear();
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open \"" + path.string() + "\"";
    return std::nullopt;
  }
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) {
    if (error) *error = "cannot read \"" + path.string() + "\"";
    return std::nullopt;
  }
  return s.str();
}

}  // namespace hotel
