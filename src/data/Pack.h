#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Record.h"

namespace hotel {

// A bundle of rewards: what every gift in the game grants and the reward panel shows.
// `id` names the analytics source of its coins and gems.
struct Pack {
  std::string id;
  std::int32_t gem = 0;
  std::int32_t coin = 0;
  std::int32_t unlimitedHeartTime = 0;  // seconds
  std::vector<std::int32_t> items;      // boost kinds, parallel to amounts
  std::vector<std::int32_t> amounts;
  HOTEL_FIELDS(id, gem, coin, unlimitedHeartTime, items, amounts)
};

struct Packs {
  std::vector<Pack> packs;
  HOTEL_FIELDS(packs)
};

}  // namespace hotel
