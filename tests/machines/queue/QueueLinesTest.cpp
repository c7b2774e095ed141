/*
 * Tests what the queue machines have in common: where a new guest is sent, how the line settles on
 * the floor, and when the front guest's wish is announced. Build and HandNew turn a kind into a
 * running machine and a guest in the matching phase, so one test body can serve several machines.
 * Single-file lines run to one side of the head, while two-sided ones use both. At a two-sided
 * machine the place given at hand-over and the place held in the line follow different rules, and
 * each has its own test.
 */
#include <gtest/gtest.h>

#include "machines/queue/QueueWorld.h"

namespace hotel::test {
namespace {

enum class Kind { Gate, Fire, Garden, Stall, Floats, Taxi };

const char* KindName(Kind k) {
  switch (k) {
    case Kind::Gate:
      return "Gate";
    case Kind::Fire:
      return "Fire";
    case Kind::Garden:
      return "Garden";
    case Kind::Stall:
      return "Stall";
    case Kind::Floats:
      return "Floats";
    case Kind::Taxi:
      return "Taxi";
  }
  return "?";
}

class QueueLines : public QueueWorld {
 protected:
  // The machine is added before the factory and the level start, the order used for every level in
  // these tests.
  QueueMachine* Build(Kind k) {
    QueueMachine* m = nullptr;
    switch (k) {
      case Kind::Gate:
        m = AddGate();
        break;
      case Kind::Fire:
        m = AddFire();
        break;
      case Kind::Garden:
        m = AddGarden();
        break;
      case Kind::Stall:
        m = AddStall();
        break;
      case Kind::Floats:
        m = AddFloatStorage();
        break;
      case Kind::Taxi:
        m = AddTaxiStand();
        break;
    }
    AddFactory();
    StartLevel();
    return m;
  }
  // A guest in the phase in which the machine receives it, handed to it.
  CustomerController* HandNew(Kind k, QueueMachine* m, Vec3 from) {
    CustomerData data;
    // Set for every kind, but needed by the fireplace, which would otherwise send the guest on to
    // the desk at once.
    data.preCheckIn = 1;
    CustomerController* g = AddWalker(from, data);
    switch (k) {
      case Kind::Gate:
      case Kind::Fire:
        // The cast goes from the machine base across to the interface and relies on the kind being
        // the one the machine was built with.
        dynamic_cast<IPreCheckInMachine*>(m)->TakeCustomer(g);
        break;
      case Kind::Garden:
        g->state = CustomerState::PreOrder;
        dynamic_cast<IPreOrderMachine*>(m)->TakeCustomer(g);
        break;
      case Kind::Stall:
        g->state = CustomerState::AfterOrder;
        dynamic_cast<IAfterOrderMachine*>(m)->TakeCustomer(g);
        break;
      case Kind::Floats:
      case Kind::Taxi:
        g->state = CustomerState::AfterCheckOut;
        dynamic_cast<IAfterCheckOutMachine*>(m)->TakeCustomer(g);
        break;
    }
    return g;
  }
  // The single-file classes each have a queueTarget of their own and no shared base that offers
  // it, so they are tried one by one. Whatever is left must be two-sided; another single-file
  // class needs its own line here, or the last cast gives null and is dereferenced.
  static Vec3 Head(QueueMachine* m) {
    if (auto* g = dynamic_cast<WelcomeGate*>(m)) return g->queueTarget->transform.position();
    if (auto* f = dynamic_cast<Fireplace*>(m)) return f->queueTarget->transform.position();
    if (auto* g = dynamic_cast<FlowerGarden*>(m)) return g->queueTarget->transform.position();
    if (auto* s = dynamic_cast<SouvenirStall*>(m)) return s->queueTarget->transform.position();
    return dynamic_cast<TwoSidedQueueMachine*>(m)->targetPos->transform.position();
  }
};

// Compares axis by axis, so a failure shows which coordinate is off.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---- where guests are sent ----

struct SingleFileCase {
  Kind kind;
  Vec3 step;   // from one hand-over place to the next
  Vec3 shift;  // of every hand-over place
};

class SingleFileHandOver : public QueueLines, public ::testing::WithParamInterface<SingleFileCase> {};

TEST_P(SingleFileHandOver, TheNthGuestIsSentNMinusOnePlacesDownTheLine) {
  const SingleFileCase c = GetParam();
  QueueMachine* m = Build(c.kind);
  const Vec3 head = Head(m);
  // For the third guest n - 1 is 2: at the gate that is 1.0 to the left of the head, at the garden
  // 2 * 0.5 + 0.2 = 1.2 to the right.
  for (int n = 1; n <= 3; ++n) {
    CustomerController* g = HandNew(c.kind, m, {-10, -8, 0});
    // Read before any frame runs, so the place depends on how many guests were handed over, not on
    // how many have arrived.
    ExpectNear(FirstMoveTarget(g), head + c.step * static_cast<float>(n - 1) + c.shift);
  }
}

// The garden is the exception: its line runs to the right and all its hand-over places are shifted
// by 0.2.
INSTANTIATE_TEST_SUITE_P(Machines, SingleFileHandOver,
                         ::testing::Values(SingleFileCase{Kind::Gate, {-0.5f, 0, 0.01f}, {}},
                                           SingleFileCase{Kind::Fire, {-0.5f, 0, 0.01f}, {}},
                                           SingleFileCase{Kind::Stall, {-0.5f, 0, 0.01f}, {}},
                                           SingleFileCase{Kind::Garden, {0.5f, 0, 0.01f}, {0.2f, 0, 0}}),
                         [](const auto& info) { return std::string(KindName(info.param.kind)); });

class TwoSidedHandOver : public QueueLines, public ::testing::WithParamInterface<Kind> {};

TEST_P(TwoSidedHandOver, GuestsGoLeftRightTwoLeftTwoRight) {
  QueueMachine* m = Build(GetParam());
  const Vec3 head = Head(m);
  // Sides alternate starting on the left, and the distance grows by one after each pair.
  const float expectedX[] = {-1, 1, -2, 2};
  for (float x : expectedX) {
    CustomerController* g = HandNew(GetParam(), m, {0, -8, 0});
    ExpectNear(FirstMoveTarget(g), head + Vec3(x, 0, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(Machines, TwoSidedHandOver, ::testing::Values(Kind::Floats, Kind::Taxi),
                         [](const auto& info) { return std::string(KindName(info.param)); });

// ---- the line kept on the floor ----

TEST_F(QueueLines, ASingleFileLineStandsFromItsHeadOnePlaceApart) {
  auto* gate = static_cast<WelcomeGate*>(Build(Kind::Gate));
  // Each guest starts one unit further away than the one before, so they arrive in the order of
  // their hand-over.
  for (int i = 0; i < 3; ++i) HandNew(Kind::Gate, gate, {-10.0f - i, -4, 0});
  ASSERT_TRUE(RunUntil([&] { return gate->queueCustomers.size() == 3; }));
  // Joining the line comes before standing in it; the extra time lets everyone reach their place.
  RunFor(2);
  const Vec3 head = Head(gate);
  for (std::size_t i = 0; i < 3; ++i) {
    const Vec3 at = At(gate->queueCustomers[i].Get());
    EXPECT_NEAR(at.x, head.x - 0.5f * static_cast<float>(i), 0.05f) << i;
    EXPECT_NEAR(at.y, head.y, 0.05f) << i;
  }
}

TEST_F(QueueLines, ATwoSidedLineKeepsEachGuestOnItsSideSpacedByItsPlaceInTheLine) {
  auto* stand = static_cast<TaxiMachine*>(Build(Kind::Taxi));
  CustomerController* left = HandNew(Kind::Taxi, stand, {6, -6, 0});
  CustomerController* right = HandNew(Kind::Taxi, stand, {10, -6, 0});
  CustomerController* third = HandNew(Kind::Taxi, stand, {5, -6, 0});
  ASSERT_TRUE(RunUntil([&] { return stand->queueCustomers.size() == 3; }));
  RunFor(2);
  const Vec3 head = Head(stand);
  // The order is asserted first, because the distances below depend on each guest's index.
  ASSERT_EQ(stand->queueCustomers[0].Get(), left);
  ASSERT_EQ(stand->queueCustomers[1].Get(), right);
  ASSERT_EQ(stand->queueCustomers[2].Get(), third);
  // Index i on side b stands b * (1 + 0.25 i) from the head.
  EXPECT_NEAR(At(left).x, head.x - 1, 0.05f);
  EXPECT_NEAR(At(right).x, head.x + 1.25f, 0.05f);
  // Index 2 on the left gives 1 + 0.25 * 2 = 1.5, closer than the 2 units to which a third guest
  // is sent at hand-over.
  EXPECT_NEAR(At(third).x, head.x - 1.5f, 0.05f);
  EXPECT_NEAR(At(third).y, head.y, 0.05f);
}

// ---- announcing what the front guest wants ----

struct AnnounceCase {
  Kind kind;
  int itemId;
  bool full;  // front clock and the wanted item's picture as well
};

class Announcement : public QueueLines, public ::testing::WithParamInterface<AnnounceCase> {};

TEST_P(Announcement, TheFrontGuestsWishIsSentHalfASecondLaterAndAgainWhenTheLineGrows) {
  const AnnounceCase c = GetParam();
  QueueMachine* m = Build(c.kind);
  // Starting three units below the head makes the guest walk first, so the wait for totalCustomer
  // catches the moment it joins.
  CustomerController* first = HandNew(c.kind, m, Head(m) + Vec3(0, -3, 0));
  ASSERT_TRUE(RunUntil([&] { return m->totalCustomer == 1; }));
  EXPECT_EQ(OrderMessages(), 0);
  // The checks at 0.45 s and 0.55 s bracket the half-second delay, counted from the moment the
  // line grew.
  RunFor(0.45);
  EXPECT_EQ(OrderMessages(), 0);
  RunFor(0.1);
  EXPECT_EQ(OrderMessages(), 1);
  EXPECT_EQ(LastOrderedItem(), c.itemId);
  EXPECT_EQ(Shows(first, c.itemId), c.full);
  // For the fireplace full is false, so here the guest must still be using a clock other than the
  // front one.
  EXPECT_EQ(first->clock == first->clockFront, c.full);

  // Nothing new while the line stays as it is.
  RunFor(1);
  EXPECT_EQ(OrderMessages(), 1);

  // A second guest joining the line announces the front guest's wish once more.
  HandNew(c.kind, m, Head(m) + Vec3(0, -4, 0));
  ASSERT_TRUE(RunUntil([&] { return m->totalCustomer == 2; }));
  RunFor(0.6);
  // Still a message about the front guest: the newcomer raises the count by one and adds no wish
  // of its own.
  EXPECT_EQ(OrderMessages(), 2);
  RunFor(1);
  EXPECT_EQ(OrderMessages(), 2);
}

INSTANTIATE_TEST_SUITE_P(Machines, Announcement,
                         ::testing::Values(AnnounceCase{Kind::Gate, QueueWorld::kGateFee, true},
                                           AnnounceCase{Kind::Fire, QueueWorld::kFireFee, false},
                                           AnnounceCase{Kind::Garden, QueueWorld::kFlowers, true},
                                           AnnounceCase{Kind::Stall, QueueWorld::kSouvenir, true},
                                           AnnounceCase{Kind::Floats, QueueWorld::kFloat, true},
                                           AnnounceCase{Kind::Taxi, QueueWorld::kRide, true}),
                         [](const auto& info) { return std::string(KindName(info.param.kind)); });

TEST_F(QueueLines, TheGardenAnnouncesOnlyAGuestOnItsWayToItsRoom) {
  auto* garden = static_cast<FlowerGarden*>(Build(Kind::Garden));
  CustomerController* g = HandNew(Kind::Garden, garden, Head(garden) + Vec3(0, -3, 0));
  // Changed after the hand-over, so the guest joins the line normally but is in the wrong phase
  // once it gets there.
  g->state = CustomerState::Ordering;
  ASSERT_TRUE(RunUntil([&] { return garden->queueCustomers.size() == 1; }));
  // Four times the usual delay, so a missing message is not merely a late one.
  RunFor(2);
  EXPECT_EQ(OrderMessages(), 0);
  g->state = CustomerState::PreOrder;
  // The guest has been standing in the line all along; returning to PreOrder is enough to have its
  // wish sent, without a new arrival.
  RunFor(1);
  EXPECT_EQ(OrderMessages(), 1);
}

TEST_F(QueueLines, AtATwoSidedMachineTheFrontGuestTurnsTowardIt) {
  auto* stand = static_cast<TaxiMachine*>(Build(Kind::Taxi));
  CustomerController* left = HandNew(Kind::Taxi, stand, {6, -6, 0});
  CustomerController* right = HandNew(Kind::Taxi, stand, {10, -6, 0});
  ASSERT_TRUE(RunUntil([&] { return OrderMessages() >= 1; }));
  // The left guest has to look right, toward the machine, and that is a turn of 180; a turn of 0
  // faces left.
  EXPECT_FLOAT_EQ(Turn(left), 180);
  // Once the left one is served, the right one is at the front and faces left.
  Work(stand);
  // Waits for the list and for the machine's own count, so the machine has noticed the shorter
  // line before the new front guest's turn is checked.
  ASSERT_TRUE(RunUntil([&] { return stand->queueCustomers.size() == 1 && stand->totalCustomer == 1; }));
  EXPECT_EQ(stand->queueCustomers[0].Get(), right);
  EXPECT_FLOAT_EQ(Turn(right), 0);
}

}  // namespace
}  // namespace hotel::test
