/*
 * Loads the level tables, lets remote values override them, and works out from the player's wins
 * which level comes next. LoadTables fills levelsData; the selection methods then combine it with
 * the won states in the save and the hotels' win requirements. They walk level ids from 1 up to
 * the number of levels a hotel has, so ids within a hotel need to be unique and without gaps.
 * Returned pointers refer to levelsData and do not survive another load.
 */
#include "data/LevelDataController.h"

#include <algorithm>
#include <unordered_set>

#include "data/DataController.h"
#include "data/HotelDataController.h"
#include "data/TableRanges.h"
#include "data/TableSource.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/RecordJson.h"
#include "platform/RemoteConfig.h"
#include "platform/Resources.h"

namespace hotel {
namespace {
const GameData* Save() {
  DataController* data = DataController::TryInstance();
  return data && data->gameData ? &*data->gameData : nullptr;
}
}  // namespace

void LevelDataController::LoadTables() {
  latestPassLevel.reset();
  levelsData.clear();
  // A list that is already filled is kept, so the folder is listed only while the list is empty.
  if (levelDataFiles.empty() && Engine::HasCurrent()) levelDataFiles = Engine::Current().Assets().ListFolder(kFolder);
  std::unordered_set<int> roomIds;
  auto* hotels = HotelDataController::TryInstance();
  if (hotels)
    for (const auto& r : hotels->roomsData) roomIds.insert(r.id);
  // Null rather than an empty set when no room ids are known; the hotel tables must therefore load
  // first for Check to receive the ids.
  const auto* rooms = hotels && !roomIds.empty() ? &roomIds : nullptr;
  for (const auto& file : levelDataFiles) {
    auto text = TableSource::ReadResource(file);
    LevelData level;
    std::string error;
    if (!text) Log::Error("level file '" + file + "' is missing");
    else if (!FromJson(*text, level, &error))
      Log::Error("level file '" + file + "' unusable: " + error);
    else {
      TableRanges::Report(file, TableRanges::Check(level, rooms));
      levelsData.push_back(std::move(level));
    }
  }
  // The service's active values, whether or not this run's fetch has finished.
  for (const auto& [key, value] : RemoteConfig::Current().AllValues()) {
    if (key.find(kRemoteKeyMark) == std::string::npos || value.empty()) continue;
    LevelData level;
    std::string error;
    if (!FromJson(value, level, &error)) {
      Log::Warning("remote level '" + key + "' ignored: " + error);
      continue;
    }
    // A remote level that matches no loaded chapter and id has no effect beyond this range report,
    // which is why the files are parsed first.
    TableRanges::Report(key, TableRanges::Check(level, rooms));
    // Replaces, never adds.
    for (auto& existing : levelsData)
      if (existing.chapter == level.chapter && existing.id == level.id) existing = level;
  }
}

// A missing save, a missing state and a state with level 0 all count as not won.
bool LevelDataController::IsLevelWon(int chapter, int id) {
  const GameData* save = Save();
  if (!save) return false;
  const LevelState* state = save->GetLevel(chapter, id);
  return state && state->level == 1;
}

const LevelData* LevelDataController::GetLevelData(int chapter, int level) const {
  auto it = std::find_if(levelsData.begin(), levelsData.end(),
                         [&](const LevelData& l) { return l.chapter == chapter && l.id == level; });
  return it == levelsData.end() ? nullptr : &*it;
}

int LevelDataController::GetTotalHotelLevels(int hotelId) const {
  return static_cast<int>(
      std::count_if(levelsData.begin(), levelsData.end(), [&](const LevelData& l) { return l.chapter == hotelId; }));
}

int LevelDataController::GetLatestLevelDoneByHotel(int hotelId) const {
  const GameData* save = Save();
  if (!save) return 0;
  return static_cast<int>(std::count_if(save->levels.begin(), save->levels.end(),
                                        [&](const LevelState& s) { return s.chapterId == hotelId && s.level == 1; }));
}

const LevelData* LevelDataController::GetLatestLevel() const {
  const GameData* save = Save();
  auto* hotels = HotelDataController::TryInstance();
  int chapter = 0;
  if (save)
    for (const auto& s : save->levels)
      if (s.level == 1) chapter = std::max(chapter, s.chapterId);
  if (chapter == 0) chapter = 1;
  if (hotels) {
    const HotelData* hotel = hotels->GetHotelDataById(chapter);
    // With requirement 10, ten wins in hotel 1 move on to hotel 2 if its table exists, even when
    // hotel 1 still has unwon levels. One step is enough, since chapter is already the highest
    // hotel with a win.
    if (hotel && GetLatestLevelDoneByHotel(chapter) >= hotel->requirement && hotels->GetHotelDataById(chapter + 1))
      ++chapter;
  }
  return GetNextIncompletedLevel(chapter, false);
}

void LevelDataController::InitCurrentLevel() {
  const LevelData* level = GetLatestLevel();
  // Stored as a copy, so a later LoadTables leaves the chosen level intact.
  if (level) currentLevel = *level;
  else
    currentLevel.reset();
}

const LevelData* LevelDataController::GetNextIncompletedLevel(int hotelId, bool isCompletedHotel) const {
  if (!isCompletedHotel) {
    const LevelData* max = GetMaxLevelData();
    const int lastHotel = max ? max->chapter : 1;
    // Hotels after the given one are searched too, so a hotel with every level won leads on to the
    // next one that has an unwon level.
    for (int hotel = hotelId; hotel <= lastHotel; ++hotel) {
      const int total = GetTotalHotelLevels(hotel);
      for (int id = 1; id <= total; ++id)
        if (!IsLevelWon(hotel, id))
          if (const LevelData* level = GetLevelData(hotel, id)) return level;
    }
  } else {
    // Each step needs a won state, so the walk ends within the save's level count.
    const GameData* save = Save();
    const std::size_t bound = save ? save->levels.size() : 0;
    // Here hotelId is taken as finished. Starting from 1, with level 1 of hotel 2 won and that of
    // hotel 3 not, the walk stops at 2 and level 1 of hotel 3 is returned. Unwon levels of the
    // hotel reached are considered only when there is no next hotel.
    for (std::size_t steps = 0; steps < bound && IsLevelWon(hotelId + 1, 1); ++steps) ++hotelId;
    if (const LevelData* next = GetLevelData(hotelId + 1, 1)) return next;
    const int total = GetTotalHotelLevels(hotelId);
    for (int id = 1; id <= total; ++id)
      if (!IsLevelWon(hotelId, id))
        if (const LevelData* level = GetLevelData(hotelId, id)) return level;
  }
  return GetMaxLevelData();
}

const LevelData* LevelDataController::GetLatestLevelByHotel(int hotelId) const {
  const int total = GetTotalHotelLevels(hotelId);
  for (int id = 1; id <= total; ++id)
    if (!IsLevelWon(hotelId, id))
      if (const LevelData* level = GetLevelData(hotelId, id)) return level;
  // A hotel without levels has a total of 0, and this lookup then gives null.
  return GetLevelData(hotelId, total);
}

const LevelData* LevelDataController::GetMaxLevelData() const {
  int chapter = 1;
  for (const auto& l : levelsData) chapter = std::max(chapter, l.chapter);
  // The count serves as the last id: ids 1 to 12 give level 12. With no levels loaded this asks
  // for level 0 of hotel 1 and returns null.
  return GetLevelData(chapter, GetTotalHotelLevels(chapter));
}

int LevelDataController::GetCurrentTotalPassedLevel() const {
  const GameData* save = Save();
  if (!save || levelsData.empty() || !GetLatestLevel()) return 0;
  return static_cast<int>(
      std::count_if(save->levels.begin(), save->levels.end(), [](const LevelState& s) { return s.level == 1; }));
}

bool LevelDataController::IsReadyToChangeWorld(int chapter) const {
  auto* hotels = HotelDataController::TryInstance();
  const HotelData* hotel = hotels ? hotels->GetHotelDataById(chapter) : nullptr;
  // Unlike GetLatestLevel, this does not ask whether a next hotel exists, so it can also be true
  // for the last one.
  return hotel && GetLatestLevelDoneByHotel(chapter) >= hotel->requirement;
}

}  // namespace hotel
