// The save reader on arbitrary file bytes: decoding, the record read with its report,
// the impossible-value check, and a round trip of whatever reads cleanly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/GameData.h"
#include "data/SaveFile.h"
#include "platform/RecordJson.h"
#include "platform/Utf16.h"

namespace {
// The shipped build setting, so the seeds from real saves decode.
const std::u16string kKey = u"Rq7Lm2Vx9";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace hotel;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto json = SaveFile::Decode(bytes, kKey, &error);
  if (!json) return 0;
  GameData loaded;
  JsonReadReport report;
  if (!FromJson(*json, loaded, &error, nullptr, &report)) return 0;
  (void)report.Summary();
  if (!report.clean() || !loaded.ImpossibleValues().empty()) return 0;
  // What reads cleanly writes back and reads again to the same record.
  const std::string text = ToJson(loaded);
  const auto encoded = SaveFile::Encode(text, kKey, &error);
  if (!encoded) std::abort();
  const auto again = SaveFile::Decode(*encoded, kKey, &error);
  GameData reread;
  JsonReadReport second;
  if (!again || !FromJson(*again, reread, &error, nullptr, &second) || !second.clean() || ToJson(reread) != text)
    std::abort();
  return 0;
}
