#pragma once
#include <string>
#include <unordered_set>
#include <vector>

#include "data/BoostData.h"
#include "data/HotelData.h"
#include "data/LevelData.h"
#include "data/PassHelper.h"

namespace hotel {

// A table value the game cannot use as it stands.
struct TableIssue {
  std::string field;     // path inside the table: "machines[2].workTimes[0]"
  std::string value;     // as read
  std::string expected;  // the range it should be in
  bool fatal = false;    // the game cannot run with it (not only plays oddly)
};

// Range checks of the configuration tables, run as each table loads. The tables are
// content: a bad value is reported (file, field, value) and the table still loads.
class TableRanges {
 public:
  // Longest list a table may hold; real tables hold a few hundred entries at most.
  static constexpr std::size_t kMaxEntries = 10000;
  static constexpr float kMaxSeconds = 86400;

  static std::vector<TableIssue> Check(const HotelData& hotel);
  // `roomIds`: the rooms of the hotel tables, to catch guests asking for no room; null
  // skips that check.
  static std::vector<TableIssue> Check(const LevelData& level, const std::unordered_set<int>* roomIds);
  static std::vector<TableIssue> Check(const BoostWrap& boosts);
  static std::vector<TableIssue> Check(const PassHelper& helpers);

  // One log line per issue (a warning, or an error for a fatal one); at most a few dozen
  // per file, then a count. True when none is fatal.
  static bool Report(const std::string& file, const std::vector<TableIssue>& issues);
};

}  // namespace hotel
