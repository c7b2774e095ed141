#pragma once
#include <string>
#include <vector>

#include "platform/Record.h"

namespace hotel {

// One guest's script.
struct CustomerData {
  float appearDelay = 5;  // seconds before this guest appears
  int roomId = 0;         // item id of the room the guest asks for
  int preCheckIn = 0;     // non-zero: a service before checking in
  int preOrder = 0;       // above 0: orders before going to the room
  int totalOrder = 0;     // orders placed in the room
  int preCheckOut = 0;    // above 0: a service before checking out
  int postOrder = 0;      // above 0: orders after checking out
  HOTEL_FIELDS(appearDelay, roomId, preCheckIn, preOrder, totalOrder, preCheckOut, postOrder)
};

struct OrderData {
  std::vector<int> orderIds;  // product ids of one order
  HOTEL_FIELDS(orderIds)
};

struct LevelData {
  int chapter = 0;      // hotel id
  int id = 0;           // level number within the hotel, from 1
  int difficulty = 0;   // title banner and text key "difficulty_<n>"
  int limitTime = 0;    // seconds of play
  int objectiveId = 0;  // 0 coins, 1 likes, 2 happy guests, 3 guests served
  int objective = 0;    // amount to reach
  int maxQueueCount = 4;
  std::string suffix;           // appended to the hotel's sceneName
  std::vector<int> conditions;  // 0 nobody walks out, 1 nothing thrown away, 2 every order served
  std::vector<CustomerData> customers;
  float orderInterval = 0;  // seconds between two orders handed out
  std::vector<OrderData> orders;
  HOTEL_FIELDS(chapter, id, difficulty, limitTime, objectiveId, objective, maxQueueCount, suffix, conditions, customers,
               orderInterval, orders)
};

}  // namespace hotel
