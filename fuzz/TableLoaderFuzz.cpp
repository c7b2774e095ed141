// Every table record on arbitrary text: the bounded parse, the record read and the
// range checks with their report.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_set>

#include "data/TableRanges.h"
#include "platform/Log.h"
#include "platform/RecordJson.h"

namespace {
template <class T, class... Extra>
void ReadTable(std::string_view text, const Extra*... extra) {
  T table;
  hotel::JsonReadReport report;
  if (!hotel::FromJson(text, table, nullptr, nullptr, &report)) return;
  hotel::TableRanges::Report("fuzz", hotel::TableRanges::Check(table, extra...));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  hotel::Log::SetQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static const std::unordered_set<int> rooms{1201, 1202, 2201};
  ReadTable<hotel::HotelData>(text);
  ReadTable<hotel::LevelData>(text, &rooms);
  ReadTable<hotel::BoostWrap>(text);
  ReadTable<hotel::PassHelper>(text);
  return 0;
}
