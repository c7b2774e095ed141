// Scene composition on arbitrary files: the input is a level's scene file, optionally
// followed by a NUL byte and the file it names as its base.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/SceneComposer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto cut = input.find('\0');
  const std::string level(input.substr(0, cut));
  const std::string base(cut == std::string_view::npos ? std::string_view{} : input.substr(cut + 1));
  const hotel::SceneComposer::TextSource load = [&](const std::string& name) -> std::optional<std::string> {
    if (name == "scenes/Hotel_1_1") return level;
    if (cut != std::string_view::npos) return base;
    return std::nullopt;
  };
  std::vector<std::string> errors;
  const hotel::Json composed = hotel::SceneComposer::Compose("Hotel_1_1", load, &errors);
  (void)composed.dump();
  return 0;
}
