/*
 * Turns an exclusive flock on a file in the folder into an object: Acquire opens and locks it, and
 * the destructor's close releases it.
 */
#include "platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hotel {

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<DataFolderLock> {
    if (error) *error = why;
    return nullptr;
  };
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const auto path = folder / kFileName;
  // O_CLOEXEC keeps a program started by this one from inheriting the descriptor, and with it the
  // lock; O_NOFOLLOW makes the open fail if the name is a symbolic link.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) return fail("cannot open the data folder's lock \"" + path.string() + "\": " + std::strerror(errno));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Copied before close, which may overwrite errno.
    const int code = errno;
    ::close(fd);
    if (code == EWOULDBLOCK)
      return fail("another game is already using the data folder \"" + folder.string() +
                  "\"; close it first, or pass another folder with --data");
    return fail("cannot lock the data folder \"" + folder.string() + "\": " + std::strerror(code));
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() { ::close(fd_); }

}  // namespace hotel
