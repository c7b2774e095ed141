/*
 * Runs an order factory against small order groups on the simulated clock, checking which ids come
 * out and when. Each test fills the current level first and then sends the start message, after
 * which the sequence and interval are checked. The result -1 stands for no order.
 */
#include <gtest/gtest.h>

#include "gameplay/OrderFactory.h"
#include "gameplay/staff/StaffWorld.h"
#include "platform/Time.h"

namespace hotel::test {
namespace {

class Orders : public StaffWorld {
 protected:
  // Needs a current level, since it writes through the pointer. Existing groups are replaced, not
  // extended.
  void SetLevel(std::vector<std::vector<int>> groups, float interval) {
    levels->currentLevel->orders.clear();
    for (auto& g : groups) {
      OrderData d;
      d.orderIds = g;
      levels->currentLevel->orders.push_back(d);
    }
    levels->currentLevel->orderInterval = interval;
  }
  void StartLevel() { bus->SendMessage(Message(PellMessageType::OnGameStart)); }

  // The next order as a room takes it: waiting frame by frame until one is allowed.
  // Gives the order and the game time at which it came out.
  std::pair<int, double> NextOrder() {
    // The frame cap keeps a factory that never allows an order from hanging the test.
    for (int i = 0; i < 100000 && !orders->CanGetOrder(); ++i) Frames(1);
    return {orders->GetOrderData(), Time::time()};
  }

  OrderFactory* orders = Make("OrderFactory")->AddComponent<OrderFactory>();
};

TEST_F(Orders, GroupsComeOutBackToBackWithAPauseAfterEachAndTheSequenceWraps) {
  SetLevel({{5, 7}, {9}}, 10);
  StartLevel();
  EXPECT_EQ(orders->orderCount, 3);
  Frames(1);
  const double start = Time::time();
  struct Expected {
    int id;
    double earliest, latest;  // seconds after the start
  };
  // With an interval of 10, ids 5 and 7 share a group and both come at 0, 9 follows at 10, and the
  // wrapped 5 at 20. The 0.1 allows for waiting in whole frames.
  const Expected sequence[] = {{5, 0, 0}, {7, 0, 0}, {9, 10, 10.1}, {5, 20, 20.1}, {7, 20, 20.1}, {9, 30, 30.1}};
  for (const auto& e : sequence) {
    auto [id, at] = NextOrder();
    EXPECT_EQ(id, e.id);
    EXPECT_GE(at - start, e.earliest - 1e-6) << "order " << e.id;
    EXPECT_LE(at - start, e.latest + 1e-6) << "order " << e.id;
  }
}

TEST_F(Orders, TheHelpersIntervalIsAddedForThePlayersLossStreak) {
  HelperData h0, h2;
  h2.id = 2;
  h2.orderIntervalPlus = 5;
  helpers->passHelpers.passHelpers = {h0, h2};
  // Two losses pick the row with id 2, so the interval becomes 10 + 5 = 15.
  save->gameData->lostCount = 2;
  SetLevel({{5}}, 10);
  StartLevel();
  EXPECT_FLOAT_EQ(orders->orderInterval, 15);
  Frames(1);
  EXPECT_TRUE(orders->CanGetOrder()) << "the first order is there at once";
  EXPECT_EQ(orders->GetOrderData(), 5);
  EXPECT_FALSE(orders->CanGetOrder());
  // 14.9 s and then 15.1 s bracket the 15 s interval.
  engine.RunFor(14.9, kStep);
  EXPECT_FALSE(orders->CanGetOrder());
  engine.RunFor(0.2, kStep);
  EXPECT_TRUE(orders->CanGetOrder());
}

TEST_F(Orders, ALevelWithoutOrdersGivesNone) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> groups;
  };
  for (const Case& c : {Case{"no groups", {}}, Case{"empty groups", {{}, {}}}}) {
    SetLevel(c.groups, 3);
    StartLevel();
    EXPECT_EQ(orders->GetOrderData(), -1) << c.name;
    EXPECT_EQ(orders->GetOrderData(), -1) << c.name;
  }
  levels->currentLevel.reset();
  StartLevel();
  EXPECT_EQ(orders->GetOrderData(), -1) << "no current level";
}

TEST_F(Orders, EmptyGroupsAreSkippedAndANewStartDoesNotStretchTheSequence) {
  SetLevel({{}, {4, 6}, {}}, 0);
  StartLevel();
  // The second start must rebuild the sequence: appending would give a count of 4.
  StartLevel();
  EXPECT_EQ(orders->orderCount, 2);
  std::vector<int> got;
  for (int i = 0; i < 5; ++i) got.push_back(orders->GetOrderData());
  EXPECT_EQ(got, (std::vector<int>{4, 6, 4, 6, 4}));
}

}  // namespace
}  // namespace hotel::test
