#include "data/SaveHistory.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/Crypto.h"
#include "platform/Log.h"

namespace hotel {
namespace {
constexpr std::size_t kMaxSumsBytes = 64 * 1024;

bool IsRegular(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec));
}
}  // namespace

std::filesystem::path SaveHistory::Generation(int n) const {
  if (n <= 0) return newest_;
  std::filesystem::path p = newest_;
  p += "." + std::to_string(n);
  return p;
}

std::filesystem::path SaveHistory::SumsPath() const {
  std::filesystem::path p = newest_;
  p += ".sums";
  return p;
}

std::vector<std::string> SaveHistory::ReadSums(bool* present) const {
  std::string error;
  const auto text = AtomicFile::Read(SumsPath(), &error, kMaxSumsBytes);
  if (present) *present = text.has_value();
  std::vector<std::string> sums;
  if (!text) return sums;
  std::istringstream lines(*text);
  for (std::string line; std::getline(lines, line) && sums.size() < kKeptSums;)
    if (line.size() == 64) sums.push_back(line);
  return sums;
}

SaveHistory::Origin SaveHistory::OriginOf(std::string_view bytes) const {
  bool present = false;
  const auto sums = ReadSums(&present);
  if (!present) return Origin::Unrecorded;
  const std::string digest = Crypto::Sha256Hex(bytes);
  return std::find(sums.begin(), sums.end(), digest) != sums.end() ? Origin::Written : Origin::Changed;
}

bool SaveHistory::Replace(std::string_view bytes, std::size_t maxBytes, std::string* error) {
  const auto temp = AtomicFile::WriteTemp(newest_, bytes, error, maxBytes);
  if (!temp) return false;

  // Older generations first, so each rename only ever drops the oldest copy.
  for (int n = kGenerations - 1; n >= 2; --n)
    if (IsRegular(Generation(n - 1))) std::rename(Generation(n - 1).c_str(), Generation(n).c_str());
  if (IsRegular(newest_)) {
    // A second name for the current newest: it stays in place until the new one replaces it.
    const auto first = Generation(1);
    ::unlink(first.c_str());
    if (::link(newest_.c_str(), first.c_str()) != 0) {
      std::string copyError;
      const auto current = AtomicFile::Read(newest_, &copyError, maxBytes);
      if (!current || !AtomicFile::Write(first, *current, &copyError, maxBytes))
        Log::Warning("the previous save could not be kept as \"" + first.string() + "\": " + copyError);
    }
  }

  // The new digest is recorded before the file it describes appears; the old ones stay
  // listed, so whichever file a crash leaves in place is recognised.
  std::vector<std::string> sums = ReadSums(nullptr);
  const std::string digest = Crypto::Sha256Hex(bytes);
  sums.erase(std::remove(sums.begin(), sums.end(), digest), sums.end());
  sums.insert(sums.begin(), digest);
  if (sums.size() > kKeptSums) sums.resize(kKeptSums);
  std::string text;
  for (const auto& s : sums) text += s + "\n";
  std::string sumsError;
  if (!AtomicFile::Write(SumsPath(), text, &sumsError, kMaxSumsBytes)) {
    // Stale digests would make the new save look changed; none makes every save count as unrecorded.
    ::unlink(SumsPath().c_str());
    Log::Warning("save digests not recorded: " + sumsError);
  }

  if (std::rename(temp->c_str(), newest_.c_str()) != 0) {
    const int code = errno;
    ::unlink(temp->c_str());
    if (error) *error = "cannot replace \"" + newest_.string() + "\": " + std::strerror(code);
    return false;
  }
  AtomicFile::SyncFolder(newest_.parent_path());
  RemoveAbandonedTemps();
  return true;
}

void SaveHistory::RemoveAbandonedTemps() const {
  // "<name>.tmp-<pid>-<n>": a write of a process that is gone never finishes.
  const std::string prefix = AtomicFile::TempPrefixFor(newest_);
  std::error_code ec;
  const auto folder = newest_.has_parent_path() ? newest_.parent_path() : std::filesystem::path(".");
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) ::unlink(it->path().c_str());
  }
}

}  // namespace hotel
