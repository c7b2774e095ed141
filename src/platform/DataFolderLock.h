#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace hotel {

// One process per data folder: an advisory lock on "<folder>/.lock", held for as long
// as the object lives and dropped by the system when the process ends, however it ends.
// A second process finds it taken and must not start: two writers would replace each
// other's saves.
class DataFolderLock {
 public:
  // The lock, or null with the reason (another process holds it, or the folder cannot
  // be created or locked).
  static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder, std::string* error);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  static constexpr const char* kFileName = ".lock";

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace hotel
