#pragma once
#include <filesystem>

namespace hotel {

// The font files the window draws with (Debian's fonts-dejavu-core and
// fonts-noto-color-emoji). A missing one is reported once and its drawing skipped.
struct FontFiles {
  std::filesystem::path regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::filesystem::path bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  std::filesystem::path emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
};

}  // namespace hotel
