#pragma once
#include <optional>
#include <string>
#include <vector>

#include "data/BoostData.h"
#include "data/LevelData.h"
#include "platform/Singleton.h"

namespace hotel {

// The level tables and the choice of the level to play. Tables are read when the
// controller's first frame starts and stay unchanged; the progress questions read the
// player's save. Lookups give null for unknown levels; the pointers stay valid while
// the controller lives.
class LevelDataController : public Singleton<LevelDataController> {
 public:
  static constexpr const char* kFolder = "LevelsData";
  static constexpr const char* kRemoteKeyMark = "level_";

  std::vector<LevelData> levelsData;
  // Resource names of the level files; empty: every text resource of the level folder.
  std::vector<std::string> levelDataFiles;
  std::optional<LevelData> currentLevel;     // being or about to be played
  std::optional<LevelData> latestPassLevel;  // just won, for the lobby's reward flow
  int totalCoinGain = 0;                     // coins of the last level
  std::vector<BoostType> boosts;             // chosen for the next level

  // Parses the level files in order, then lets the remote values whose key contains
  // "level_" replace the levels of the same chapter and id.
  void LoadTables();

  const LevelData* GetLevelData(int chapter, int level) const;
  int GetTotalHotelLevels(int hotelId) const;
  // Won levels of the hotel in the save.
  int GetLatestLevelDoneByHotel(int hotelId) const;
  // The next level the player should play.
  const LevelData* GetLatestLevel() const;
  void InitCurrentLevel();
  const LevelData* GetNextIncompletedLevel(int hotelId, bool isCompletedHotel) const;
  // The first unwon level of the hotel, or its last level when all are won.
  const LevelData* GetLatestLevelByHotel(int hotelId) const;
  // The last level of the highest hotel.
  const LevelData* GetMaxLevelData() const;
  int GetCurrentTotalPassedLevel() const;
  bool IsReadyToChangeWorld(int chapter) const;

  // Won: its saved state has level 1.
  static bool IsLevelWon(int chapter, int id);

 protected:
  void Start() override { LoadTables(); }
};

}  // namespace hotel
