#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hotel {

// The last few saves in the data folder: the newest is "data.dat" itself, the older
// ones "data.dat.1" to "data.dat.4", newest first. Each save moves every generation
// one step older (the oldest drops out) and then replaces "data.dat" atomically, so at
// every instant each file is whole: either its old content or its new one.
//
// Beside them, "data.dat.sums" lists the SHA-256 of the last saves this game wrote. A
// file whose digest is not listed was changed by something else (a damaged disk, a
// stray bit): it still decodes and may even read cleanly, but its numbers cannot be
// trusted over a save the game knows it wrote.
class SaveHistory {
 public:
  static constexpr int kGenerations = 5;
  static constexpr std::size_t kKeptSums = 16;

  enum class Origin {
    Written,     // its digest is one this game recorded
    Unrecorded,  // no digests recorded yet (a save from before they were kept)
    Changed,     // digests are recorded and this file's is not among them
  };

  explicit SaveHistory(std::filesystem::path newest) : newest_(std::move(newest)) {}

  const std::filesystem::path& newest() const { return newest_; }
  // 0 is the newest ("data.dat"); kGenerations - 1 the oldest kept.
  std::filesystem::path Generation(int n) const;
  std::filesystem::path SumsPath() const;

  // Ages every generation by one and puts `bytes` in place as the newest. Refuses
  // content above `maxBytes`. False with a message when the newest was not replaced.
  bool Replace(std::string_view bytes, std::size_t maxBytes, std::string* error);

  Origin OriginOf(std::string_view bytes) const;

 private:
  std::vector<std::string> ReadSums(bool* present) const;
  void RemoveAbandonedTemps() const;
  std::filesystem::path newest_;
};

}  // namespace hotel
