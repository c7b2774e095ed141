// The JSON reader beside the library's own strict parser, on arbitrary bytes: both must
// accept the same texts and read the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/JsonText.h"
#include "platform/RecordJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  nlohmann::json ours;
  bool tooDeep = false;
  const bool ok = hotel::ParseJsonText(text, ours, hotel::kMaxJsonDepth, &tooDeep);
  if (tooDeep) return 0;  // the library has no depth limit to compare with
  const nlohmann::json theirs = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (ok == theirs.is_discarded()) std::abort();
  if (ok && (ours != theirs || ours.dump() != theirs.dump())) std::abort();
  return 0;
}
