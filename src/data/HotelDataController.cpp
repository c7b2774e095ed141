/*
 * Reads the hotel tables, flattens their rooms, ingredients and machines into one list per kind,
 * and answers lookups and upgrade advice from them. LoadTables must run before a lookup can
 * succeed, and running it again invalidates pointers already handed out. The advice is parsed from
 * the hotel's text at each call; GetUpgradeProgress also compares it with the item levels in the
 * player's save.
 */
#include "data/HotelDataController.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "data/DataController.h"
#include "data/TableSource.h"
#include "platform/Engine.h"
#include "platform/Resources.h"

namespace hotel {
namespace {
template <class T>
const T* FindById(const std::vector<T>& list, int id) {
  auto it = std::find_if(list.begin(), list.end(), [&](const T& t) { return t.id == id; });
  return it == list.end() ? nullptr : &*it;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// The whole trimmed text must be a number that fits an int: "12x" fails on the end check although
// out already holds 12. from_chars rejects a leading plus, so it is removed first.
bool ParseInt(std::string_view s, int& out) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// The parts are views into s, so its text must outlive them. Empty parts are kept: "a--b" split at
// '-' gives three, and an empty text gives one.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const auto at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}
}  // namespace

void HotelDataController::LoadTables() {
  hotelsData.clear();
  roomsData.clear();
  ingredientsData.clear();
  machinesData.clear();
  if (!Engine::HasCurrent()) return;
  const std::string prefix = std::string(kFolder) + "/";
  for (const auto& resource : Engine::Current().Assets().ListFolder(kFolder)) {
    // Strips the folder from the name; substr would throw on a listed name shorter than the
    // prefix.
    const std::string key = resource.substr(prefix.size());
    HotelData hotel;
    if (TableSource::Load(key, resource, hotel)) hotelsData.push_back(std::move(hotel));
  }
  // hotelId has to be set before the inserts, because the flat lists receive copies that later
  // changes to the hotel would not reach.
  for (auto& hotel : hotelsData) {
    for (auto& r : hotel.rooms) r.hotelId = hotel.id;
    for (auto& i : hotel.ingredients) i.hotelId = hotel.id;
    for (auto& m : hotel.machines) m.hotelId = hotel.id;
    roomsData.insert(roomsData.end(), hotel.rooms.begin(), hotel.rooms.end());
    ingredientsData.insert(ingredientsData.end(), hotel.ingredients.begin(), hotel.ingredients.end());
    machinesData.insert(machinesData.end(), hotel.machines.begin(), hotel.machines.end());
  }
}

const HotelData* HotelDataController::GetHotelDataById(int chapter) const { return FindById(hotelsData, chapter); }
const RoomData* HotelDataController::GetRoomDataById(int id) const { return FindById(roomsData, id); }
const IngredientData* HotelDataController::GetIngredientById(int id) const { return FindById(ingredientsData, id); }
const MachineData* HotelDataController::GetMachineDataById(int id) const { return FindById(machinesData, id); }

const ItemData* HotelDataController::GetItemDataById(int id) const {
  if (auto* r = GetRoomDataById(id)) return r;
  if (auto* i = GetIngredientById(id)) return i;
  return GetMachineDataById(id);
}

std::vector<HotelDataController::Recommendation> HotelDataController::ParseRecommends(const std::string& text) {
  std::vector<Recommendation> out;
  if (Trim(text).empty()) return out;
  for (auto entry : Split(text, '-')) {
    auto parts = Split(entry, '_');
    Recommendation r;
    if (parts.size() == 3 && ParseInt(parts[0], r.level) && ParseInt(parts[1], r.itemId) &&
        ParseInt(parts[2], r.itemLevel))
      out.push_back(r);
  }
  return out;
}

// Only entries for exactly this level count. With "3_1201_2-5_1201_3", level 5 and item 1201 owned
// at level 2, the first entry is skipped and the second gives (1201, 3); at item level 3 nothing
// is returned.
std::optional<std::pair<int, int>> HotelDataController::GetUpgradeProgress(int chapter, int level) const {
  const HotelData* hotel = GetHotelDataById(chapter);
  if (!hotel || hotel->upgradeRecommends.empty()) return std::nullopt;
  DataController* data = DataController::TryInstance();
  if (!data || !data->gameData) return std::nullopt;
  for (const auto& r : ParseRecommends(hotel->upgradeRecommends)) {
    if (r.level != level) continue;
    if (data->HasItem(r.itemId) && data->GetItemLevel(r.itemId) < r.itemLevel) return std::pair{r.itemId, r.itemLevel};
  }
  return std::nullopt;
}

// Entries for earlier levels count too, and the save is not consulted. With "3_1201_2-5_1201_3",
// item 1201 gets 1 at level 2, 2 at level 4 and 3 at level 5.
int HotelDataController::GetItemRecommendLevel(int id, int chapter, int level) const {
  const HotelData* hotel = GetHotelDataById(chapter);
  if (!hotel) return 1;
  int best = 1;
  for (const auto& r : ParseRecommends(hotel->upgradeRecommends))
    if (r.level <= level && r.itemId == id) best = std::max(best, r.itemLevel);
  return best;
}

}  // namespace hotel
