#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "data/HotelData.h"
#include "platform/Singleton.h"

namespace hotel {

// The hotel tables: every hotel with its rooms, ingredients and machines, read once at
// registration and unchanged for the run. Lookups give null for unknown ids; the
// pointers stay valid while the controller lives.
class HotelDataController : public Singleton<HotelDataController> {
 public:
  static constexpr const char* kFolder = "HotelsData";

  std::vector<HotelData> hotelsData;  // resource order
  // Each hotel's arrays appended in hotel order.
  std::vector<RoomData> roomsData;
  std::vector<IngredientData> ingredientsData;
  std::vector<MachineData> machinesData;

  // Reads every table of the hotel folder by the table source rule and flattens them.
  void LoadTables();

  const HotelData* GetHotelDataById(int chapter) const;
  const RoomData* GetRoomDataById(int id) const;
  const IngredientData* GetIngredientById(int id) const;
  const MachineData* GetMachineDataById(int id) const;
  // Rooms first, then ingredients, then machines.
  const ItemData* GetItemDataById(int id) const;

  // The first recommendation for `level` of the hotel that names an item the player
  // owns below the recommended level: (item id, recommended level).
  std::optional<std::pair<int, int>> GetUpgradeProgress(int chapter, int level) const;
  // The highest level recommended for the item up to `level` of the hotel; at least 1.
  int GetItemRecommendLevel(int id, int chapter, int level) const;

  struct Recommendation {
    int level = 0;  // from this level of the hotel on
    int itemId = 0;
    int itemLevel = 0;
  };
  // "3_1201_2-5_1201_3"; malformed entries are skipped.
  static std::vector<Recommendation> ParseRecommends(const std::string& text);

 protected:
  void OnRegistration() override { LoadTables(); }
};

}  // namespace hotel
