#pragma once
#include <string>
#include <vector>

#include "data/Pack.h"
#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/Routine.h"

namespace hotel {

// The bubble over a reward button that shows what its star pays: one slot per part of
// the bundle (gems, coins, unlimited energy, then each boost), each slot a child "Icon"
// and a child "Amount". It hides again after a few seconds.
class RewardBoxElement : public Component {
 public:
  static constexpr double kShowSeconds = 3;  // real time

  int packId = 0;  // index into the event's rewards
  std::vector<Ref<GameObject>> elements;
  // 0 gem, 1 to 5 the boosts by kind / 1000000, 6 unlimited energy, 7 coin.
  std::vector<std::string> itemIcons;

  HOTEL_FIELDS(packId, elements, itemIcons)

  // Fills the slots from `pack` in order while slots remain; parts it cannot show (a
  // boost kind without an icon) are left out. Returns the slots filled.
  int Fill(const Pack& pack);

  void Start() override;
  void OnEnable() override;

 private:
  static Routine HideLater(Ref<RewardBoxElement> self);
};

}  // namespace hotel
