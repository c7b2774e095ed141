#pragma once
#include <optional>
#include <string>
#include <vector>

#include "data/BoostData.h"
#include "platform/Singleton.h"

namespace hotel {

// The boost table, read once at registration, and when each boost becomes available.
class BoostDataController : public Singleton<BoostDataController> {
 public:
  static constexpr const char* kTable = "boost_data";

  BoostWrap boosts;

  void LoadTables();

  const std::vector<BoostData>& Boosts() const { return boosts.boosts; }
  const BoostData* GetBoostData(BoostType boostType) const;
  // Available once the player's next level is level L of hotel C ("C_L") or later.
  bool IsBoostUnlocked(BoostType boostType) const;
  // In table order.
  std::vector<BoostData> UnlockedBoosts() const;
  // "Unlock at Level {L} of {hotel name}." in the current language.
  std::string GetBoostUnlockMessage(BoostType boostType) const;

  struct Unlock {
    std::string chapterText;
    std::string levelText;  // as written in the table
    std::optional<int> chapter;
    std::optional<int> level;
  };
  static Unlock ParseUnlock(const std::string& text);

 protected:
  void OnRegistration() override { LoadTables(); }
};

}  // namespace hotel
