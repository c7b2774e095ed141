// The simulator's script reader on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/common/SimScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto actions = hotel::app::ParseScript(text, &error);
  if (!actions && error.empty()) std::abort();  // a refusal always says why
  if (actions)
    for (const auto& a : *actions)
      if (!a.isPress() && !(a.at >= 0)) std::abort();
  return 0;
}
