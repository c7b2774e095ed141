#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Record.h"

namespace hotel {

// The numbers are stored in saves and tables.
enum class BoostType : std::int32_t {
  MoveSpeed = 1000000,
  WorkSpeed = 2000000,
  DoubleCoin = 3000000,
  Magic = 4000000,
  Candy = 5000000,
};

struct BoostData {
  BoostType id{};
  std::string unlock;  // "C_L": available from level L of hotel C on
  std::string name;    // fallback text of its description
  HOTEL_FIELDS(id, unlock, name)
};

struct BoostWrap {
  std::vector<BoostData> boosts;
  HOTEL_FIELDS(boosts)
};

}  // namespace hotel
