/*
 * Plays longer stories across several machines. In the first, a guest is left waiting until its
 * patience ends, and the test checks which counter rises and where the guest goes next. In the
 * second, one guest passes gate, desk, garden, room, stall, check-out and taxi, and the coins of
 * all the stops are added up. Most steps first wait until the guest stands at the next place,
 * because acting earlier would find nobody to serve.
 */
#include <gtest/gtest.h>

#include "machines/RestRoom.h"
#include "machines/queue/QueueWorld.h"

namespace hotel::test {
namespace {

// ---- a guest whose patience runs out ----

enum class Service { Gate, Garden, Stall, Taxi };

struct PatienceCase {
  Service service;
  const char* name;
  int guestOut;      // walked out of the hotel
  int noServeCount;  // left unserved within its visit
};

// The expected counter depends on the phase: a guest lost at the gate has not checked in and
// counts as walked out, while the other three count as unserved and continue their visit or
// departure.
class PatienceRunsOut : public QueueWorld, public ::testing::WithParamInterface<PatienceCase> {};

TEST_P(PatienceRunsOut, TheGuestIsCountedByItsPhaseAndGoesOnUnserved) {
  const PatienceCase c = GetParam();
  QueueMachine* m = nullptr;
  switch (c.service) {
    case Service::Gate:
      m = AddGate();
      break;
    case Service::Garden:
      m = AddGarden();
      break;
    case Service::Stall:
      m = AddStall();
      break;
    case Service::Taxi:
      m = AddTaxiStand();
      break;
  }
  AddFactory();
  StartLevel();
  CustomerData data;
  data.preCheckIn = 1;
  CustomerController* g = AddWalker({0, -4, 0}, data);
  Ref<CustomerController> guest(g);
  switch (c.service) {
    case Service::Gate:
      // Registered as unchecked before the hand-over, so the test can later see that a guest who
      // gives up is taken off that list.
      factory->AddCustomerToUnchecked(g);
      // The static casts in this switch hold because the same service value chose the machine
      // above.
      static_cast<WelcomeGate*>(m)->TakeCustomer(g);
      break;
    case Service::Garden:
      g->state = CustomerState::PreOrder;
      static_cast<FlowerGarden*>(m)->TakeCustomer(g);
      break;
    case Service::Stall:
      g->state = CustomerState::AfterOrder;
      static_cast<SouvenirStall*>(m)->TakeCustomer(g);
      break;
    case Service::Taxi:
      // What the check-out adds behind the stand's script.
      g->state = CustomerState::AfterCheckOut;
      static_cast<TaxiMachine*>(m)->TakeCustomer(g);
      // The order matters: the guest first walks out and is disposed of only afterwards.
      g->AddCommand(factory->GetMoveOutCommand());
      g->AddCommand(std::make_shared<DisposeCommand>());
      break;
  }
  ASSERT_TRUE(RunUntil([&] { return g->IsWaiting(); }));
  // Waits for either counter to rise, so a guest counted in the wrong one fails the exact checks
  // below instead of running into the time limit.
  ASSERT_TRUE(RunUntil([&] { return session->guestOut + session->noServeCount > 0; }, 40));
  EXPECT_EQ(Anim(g), "Mad");
  EXPECT_EQ(session->guestOut, c.guestOut);
  EXPECT_EQ(session->noServeCount, c.noServeCount);
  // An unserved guest pays nothing, whatever the phase.
  EXPECT_EQ(session->coinGain, 0);
  RunFor(1.6);  // the angry moment, then off the machine's lists
  EXPECT_TRUE(m->queueCustomers.empty());
  EXPECT_TRUE(m->waitingCustomers.empty());

  switch (c.service) {
    case Service::Gate:
    case Service::Taxi:
      ASSERT_TRUE(RunUntil([&] { return Gone(guest); }));
      EXPECT_TRUE(factory->uncheckedCustomer.empty());
      break;
    case Service::Garden:
      // Leaving the machine's lists and going on to the room are separate steps, so the new state
      // needs a little more time.
      RunFor(0.2);
      EXPECT_EQ(g->state, CustomerState::Ordering);  // on to its room without flowers
      break;
    case Service::Stall:
      ASSERT_TRUE(RunUntil([&] { return InCheckOutLine(g); }));
      EXPECT_EQ(g->state, CustomerState::PreCheckOut);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Services, PatienceRunsOut,
                         ::testing::Values(PatienceCase{Service::Gate, "Gate", 1, 0},
                                           PatienceCase{Service::Garden, "Garden", 0, 1},
                                           PatienceCase{Service::Stall, "Stall", 0, 1},
                                           PatienceCase{Service::Taxi, "TaxiStand", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a whole visit through every service ----

class WholeVisit : public QueueWorld {
 protected:
  static constexpr int kRoom = 2201, kLinenCupboard = 2309, kLinen = 2150;

  // Builds every stop of the visit before the factory is added. The room has its data registered
  // before it is created, and its setup callback gives it the linen ids and a clock.
  WholeVisit() {
    gate = AddGate({-4, 0, 0}, {20, 20, 20});
    garden = AddGarden({-10, 3, 0});
    stall = AddStall({4, 0, 0}, 3);
    stand = AddTaxiStand({8, 0, 0});
    AddMachineData(kLinenCupboard, 1, {4});
    // The final coin sum counts 10 for check-in and 15 for check-out, both found in this data.
    AddRoomData(kRoom, {10}, {15}, {10});
    room = AddMachine<RestRoom>("Room", kRoom, {-6, 8, 0}, [this](RestRoom& r) {
      r.cleanRoomId = kLinenCupboard;
      r.cleanItemId = kLinen;
      r.clock = AddClock("RoomClock");
    });
    AddFactory();
    StartLevel();
  }
  WelcomeGate* gate = nullptr;
  FlowerGarden* garden = nullptr;
  SouvenirStall* stall = nullptr;
  TaxiMachine* stand = nullptr;
  RestRoom* room = nullptr;
};

TEST_F(WholeVisit, AGuestPassesTheGateStaysWithFlowersBuysASouvenirAndLeavesByTaxi) {
  CustomerData data;
  data.roomId = kRoom;
  data.preCheckIn = 1;
  data.preOrder = 1;
  // No orders during the stay, so the room adds nothing to the coin sum beyond check-in and
  // check-out.
  data.totalOrder = 0;
  data.preCheckOut = 1;
  data.postOrder = 1;
  CustomerController* g = AddWalker({-15, 0, 0}, data);
  Ref<CustomerController> guest(g);
  // As the factory does with a new guest who wants in through the gate.
  factory->AddCustomerToUnchecked(g);
  // Asks the factory for the machine instead of using the gate directly, so the test also relies
  // on the factory having found it.
  factory->PreCheckInMachine()->TakeCustomer(g);

  Work(gate);
  ASSERT_TRUE(RunUntil([&] { return InCheckInLine(g) && g->IsWaiting(); }));
  EXPECT_EQ(session->coinGain, 3);

  // The check-in line is selected first and the room second, for the guest standing at the desk.
  factory->OnSelectCheckInLine();
  room->OnSelectRoom();
  ASSERT_TRUE(RunUntil([&] { return Listed(garden->queueCustomers, g) && g->IsWaiting(); }));
  EXPECT_EQ(g->state, CustomerState::PreOrder);
  Work(garden);
  // The room gets its guest only after the flowers, since the garden lies between the desk and the
  // room.
  ASSERT_TRUE(RunUntil([&] { return room->currentCustomer.Get() == g; }));

  // Nothing is done for the room in between: with no orders the stay ends by itself, and the guest
  // turns up at the stall.
  ASSERT_TRUE(RunUntil([&] { return Listed(stall->queueCustomers, g) && g->IsWaiting(); }));
  EXPECT_EQ(g->state, CustomerState::AfterOrder);
  Carry(kStock);
  Tap(stall);  // empty: the supplies go in first
  // The stall is stocked by now, so this second round is the one that sells the souvenir.
  Work(stall);
  ASSERT_TRUE(RunUntil([&] { return InCheckOutLine(g) && g->IsWaiting(); }));

  factory->OnSelectCheckOutLine();
  ASSERT_TRUE(RunUntil([&] { return Listed(stand->queueCustomers, g) && g->IsWaiting(); }));
  Work(stand);
  // From here on the raw guest pointer is dead, and the remaining checks use only the session, the
  // factory and the scene.
  ASSERT_TRUE(RunUntil([&] { return Gone(guest); }));

  // Gate fee, check-in, flowers, souvenir, check-out and the ride.
  EXPECT_EQ(session->coinGain, 3 + 10 + 7 + 6 + 15 + 9);
  // One like for each of the six payments: gate, check-in, flowers, souvenir, check-out and ride.
  EXPECT_EQ(session->likeGain, 6);  // every wait was served in its green phase
  EXPECT_EQ(session->happyGain, 1);
  EXPECT_EQ(session->guestOut, 0);
  EXPECT_EQ(session->noServeCount, 0);
  // The taxi is still driving off when its guest is already gone.
  ASSERT_TRUE(RunUntil([&] { return Count("Taxi") == 0; }));
  EXPECT_TRUE(factory->activeCustomers.empty());
  EXPECT_EQ(factory->totalCompletedCustomer, 1);
}

}  // namespace
}  // namespace hotel::test
