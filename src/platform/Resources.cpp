/*
 * Turns resource names into files under a root folder, reads them as text and lists the names in a
 * folder. A lookup first screens the name, then tries a fixed list of extensions; loading builds
 * on that lookup. Listing goes the other way, from files back to extensionless names that a lookup
 * accepts. Failures come back as an empty optional or a shorter list.
 */
#include "platform/Resources.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "platform/AtomicFile.h"
#include "platform/Log.h"

namespace hotel {
namespace {
// Order is precedence: with both a .json and a .txt present, the .json is found. The empty entry
// lets a name that already carries its extension match.
constexpr const char* kExtensions[] = {".json", ".txt", ""};

bool SafeName(const std::string& name) {
  // Resource names come from tables and remote values: keep them inside the assets folder.
  if (name.empty() || name.front() == '/') return false;
  // Whole path components are compared, so "a/../b" is refused while "a..b" passes.
  for (const auto& part : std::filesystem::path(name))
    if (part == "..") return false;
  return true;
}
// Digit runs compare by value, so "level_1_2" comes before "level_1_10".
bool NaturalLess(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
      std::size_t ei = i, ej = j;
      while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
      while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
      std::string_view da(a.data() + i, ei - i), db(b.data() + j, ej - j);
      while (da.size() > 1 && da.front() == '0') da.remove_prefix(1);
      while (db.size() > 1 && db.front() == '0') db.remove_prefix(1);
      // With leading zeros gone, the longer run is the larger number: "2" sorts before "10".
      // Nothing is converted to an integer, so long runs cannot overflow.
      if (da.size() != db.size()) return da.size() < db.size();
      if (da != db) return da < db;
      i = ei;
      j = ej;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  return a.size() - i < b.size() - j;
}
}  // namespace

std::optional<std::filesystem::path> Resources::Locate(const std::string& name) const {
  if (!SafeName(name)) return std::nullopt;
  std::error_code ec;
  for (const char* ext : kExtensions) {
    auto p = root_ / (name + ext);
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& name) const {
  auto path = Locate(name);
  if (!path) return std::nullopt;
  std::string error;
  auto text = AtomicFile::Read(*path, &error);
  // A name that locates no file returns earlier without a log entry.
  if (!text && !error.empty()) Log::Error("resource '" + name + "': " + error);
  return text;
}

std::vector<std::string> Resources::ListFolder(const std::string& folder) const {
  std::vector<std::string> names;
  if (!SafeName(folder)) return names;
  std::error_code ec;
  // A folder that cannot be opened sets ec and yields an empty list.
  for (auto it = std::filesystem::directory_iterator(root_ / folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const auto ext = it->path().extension();
    if (ext != ".json" && ext != ".txt") continue;
    names.push_back(folder + "/" + it->path().stem().string());
  }
  std::sort(names.begin(), names.end(), NaturalLess);
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::filesystem::path DefaultDataFolder() {
  // A variable set to an empty string counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "hotel";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/hotel";
  return std::filesystem::current_path() / "hotel-data";
}

}  // namespace hotel
