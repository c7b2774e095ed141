/*
 * Builds the hotel, level, boost and helper records that tests play against, and reads and writes
 * small files for them. Room, Machine and Ingredient fill each per-level list with one repeated
 * value, and Standard puts their results together into a full set of tables. The values are plain
 * and fixed, so a test can work out its expected numbers by hand.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "data/BoostData.h"
#include "data/HotelData.h"
#include "data/LevelData.h"
#include "data/PassHelper.h"

namespace hotel::test {

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  // Creates missing folders first, since opening a stream does not. An existing file is replaced.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}
inline std::string ReadBytes(const std::filesystem::path& path) {
  // A missing file or a folder gives an empty string, the same as an empty file.
  if (!std::filesystem::is_regular_file(path)) return {};
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// `durations` is the number of entries in every list, so one level index fits them all: Room(1201,
// 3) has three prices of 100 and three waits of 12.
inline RoomData Room(int id, int durations) {
  RoomData r;
  r.id = id;
  r.name = "Room " + std::to_string(id);
  r.upgradePrices.assign(durations, 100);
  r.upgradeDuration.assign(durations, 10);
  r.checkInRewards.assign(durations, 10);
  r.checkoutReward.assign(durations, 15);
  r.ordersWaitTime.assign(durations, 12);
  return r;
}
inline MachineData Machine(int id, int startLevel, int durations) {
  MachineData m;
  m.id = id;
  // The level the machine starts at; it does not affect the length of the lists.
  m.level = startLevel;
  m.name = "Machine " + std::to_string(id);
  m.upgradePrices.assign(durations, 100);
  m.upgradeDuration.assign(durations, 10);
  m.workTimes.assign(durations, 2.5f);
  m.count.assign(durations, 2);
  return m;
}
inline IngredientData Ingredient(int id, int durations) {
  IngredientData i;
  i.id = id;
  i.name = "Ingredient " + std::to_string(id);
  i.upgradePrices.assign(durations, 50);
  i.upgradeDuration.assign(durations, 5);
  i.golds.assign(durations, 7);
  return i;
}

// The small tables most tests play against:
//  hotel 1 "First Inn"  (requirement 10, 12 levels): room 1201 (3 levels), machines
//      1301 (starts at 1) and 1302 (starts at 2), ingredient 1401; recommendations
//      "3_1201_2-5_1201_3-3_1301_2";
//  hotel 2 "Second Inn" (requirement 6, 6 levels): room 1999 and machine 1999 share an id;
//  hotel 3 "Third Inn"  (3 levels), no items.
//  Six boosts: the five kinds unlocking at 1_3, 1_5, 2_5, 2_1, 3_1, and 6000000 at 1_1.
//  Helper entries 0..4.
struct FixtureTables {
  std::vector<HotelData> hotels;
  std::vector<LevelData> levels;
  BoostWrap boosts;
  PassHelper helpers;

  // Builds a new set on each call, so a test may change its tables without touching another's.
  static FixtureTables Standard() {
    FixtureTables t;
    HotelData h1;
    h1.id = 1;
    h1.hotelName = "First Inn";
    h1.sceneName = "Hotel_1";
    h1.upgradeRecommends = "3_1201_2-5_1201_3-3_1301_2";
    h1.rooms = {Room(1201, 3)};
    h1.machines = {Machine(1301, 1, 5), Machine(1302, 2, 4)};
    h1.ingredients = {Ingredient(1401, 5)};
    HotelData h2;
    h2.id = 2;
    h2.requirement = 6;
    h2.hotelName = "Second Inn";
    h2.rooms = {Room(1999, 2)};
    // The same id as the room above, so a lookup that ignores the kind of item would find the
    // wrong one.
    h2.machines = {Machine(1999, 1, 3)};
    HotelData h3;
    h3.id = 3;
    h3.hotelName = "Third Inn";
    t.hotels = {h1, h2, h3};
    // Pairs of chapter and level count: 12 + 6 + 3 = 21 levels, with ids starting at 1 in each
    // chapter.
    for (auto [chapter, count] : {std::pair{1, 12}, {2, 6}, {3, 3}})
      for (int id = 1; id <= count; ++id) {
        LevelData l;
        l.chapter = chapter;
        l.id = id;
        // Differs for each level of a chapter, so a mix-up shows: level 5 has 65, level 6 has 66.
        l.limitTime = 60 + id;
        t.levels.push_back(l);
      }
    // `unlock` is written as chapter_level: "2_5" is level 5 of chapter 2, which exists in the
    // levels above.
    auto boost = [](int id, const char* unlock) {
      BoostData b;
      b.id = static_cast<BoostType>(id);
      b.unlock = unlock;
      b.name = "boost " + std::to_string(id);
      return b;
    };
    t.boosts.boosts = {boost(1000000, "1_3"), boost(2000000, "1_5"), boost(3000000, "2_5"),
                       boost(4000000, "2_1"), boost(5000000, "3_1"), boost(6000000, "1_1")};
    for (int id = 0; id <= 4; ++id) {
      HelperData h;
      h.id = id;
      // Gives 0, 10, 20, 30 and 40, so the value tells which entry was used; entry 0 adds nothing.
      h.speedMult = 10 * id;
      t.helpers.passHelpers.push_back(h);
    }
    return t;
  }
};

}  // namespace hotel::test
