/*
 * Takes guests who have checked out through the float storage and the taxi stand until they are
 * gone, then studies the taxi's drive alone. The machines are built first, then the factory is
 * added and the level started, and only after that is a guest handed over. One parameterized suite
 * completes the same work twice on three machines and expects a single payment. The last suite
 * needs no hotel: it steps a bare taxi frame by frame at three speeds.
 */
#include <gtest/gtest.h>

#include "machines/queue/QueueWorld.h"

namespace hotel::test {
namespace {

class AfterCheckOut : public QueueWorld {
 protected:
  // Sets the state before the hand-over, so the machine receives a guest already in its
  // after-check-out phase. Taking the interface lets the floats and the stand share this helper.
  CustomerController* Leaving(IAfterCheckOutMachine* m, Vec3 from) {
    CustomerController* g = AddWalker(from);
    g->state = CustomerState::AfterCheckOut;
    m->TakeCustomer(g);
    return g;
  }
  // Looks at root objects only and skips those already queued for destruction, so an object on its
  // way out counts as absent. The scene keeps ownership of the result.
  GameObject* FindRoot(const std::string& name) const {
    for (auto& r : scene->roots())
      if (r->name == name && !r->destroyQueued()) return r.get();
    return nullptr;
  }
};

TEST_F(AfterCheckOut, AGuestHandedAFloatWalksOffWithItAndIsGone) {
  FloatStorage* floats = AddFloatStorage();
  AddFactory();
  StartLevel();
  CustomerController* g = Leaving(floats, {7, -5, 0});
  // The Ref can still be asked once the guest is destroyed; the raw pointer must not be used after
  // that.
  Ref<CustomerController> guest(g);
  ASSERT_TRUE(RunUntil([&] { return g->IsWaiting(); }));
  Work(floats);
  EXPECT_EQ(session->coinGain, 8);
  EXPECT_EQ(g->state, CustomerState::Done);
  // Searched among the guest's children right after the work, because the float leaves together
  // with the guest.
  Food* buoy = g->gameObject().GetComponentInChildren<Food>();
  ASSERT_NE(buoy, nullptr);
  EXPECT_EQ(buoy->FoodId(), kFloat);
  EXPECT_FLOAT_EQ(buoy->transform().localPosition.y, 0.5f);
  EXPECT_FLOAT_EQ(buoy->transform().localPosition.z, -0.01f);
  ASSERT_TRUE(RunUntil([&] { return Gone(guest); }));
  EXPECT_TRUE(floats->queueCustomers.empty());
  EXPECT_EQ(session->guestOut + session->noServeCount, 0);
}

TEST_F(AfterCheckOut, ATaxiComesForTheGuestTakesItAndDrivesOff) {
  TaxiMachine* stand = AddTaxiStand();
  AddFactory();
  StartLevel();
  CustomerController* g = Leaving(stand, {7, -5, 0});
  Ref<CustomerController> guest(g);
  ASSERT_TRUE(RunUntil([&] { return g->IsWaiting(); }));
  stand->CompleteWork();  // what the assistant's work ends with
  EXPECT_EQ(session->coinGain, 9);
  EXPECT_EQ(g->state, CustomerState::Done);
  // No frame runs between CompleteWork and this search, so the taxi must be in the scene, with its
  // guest and stand set, by the time that call returns.
  GameObject* car = FindRoot("Taxi");
  ASSERT_NE(car, nullptr);
  Ref<GameObject> taxi(car);
  Taxi* ride = car->GetComponent<Taxi>();
  EXPECT_EQ(ride->currentCustomer.Get(), g);
  EXPECT_EQ(ride->taxiMachine.Get(), stand);
  // It starts 7 units to the right of the stop at x 12 that is checked below.
  EXPECT_FLOAT_EQ(car->transform.position().x, 19);

  // The taxi stops in front of its stop and lets the guest board.
  ASSERT_TRUE(RunUntil([&] { return g->conditionWait; }));
  EXPECT_NEAR(car->transform.position().x, 12, 1e-4f);
  EXPECT_NEAR(car->transform.position().z, -0.01f, 1e-4f);
  ASSERT_TRUE(RunUntil([&] { return Gone(guest); }));
  // The taxi outlasts its guest, so its end is awaited separately; destroyed and queued for
  // destruction both count.
  ASSERT_TRUE(RunUntil([&] { return !taxi || taxi->destroyQueued(); }));
  EXPECT_TRUE(stand->queueCustomers.empty());
  EXPECT_TRUE(stand->waitingCustomers.empty());
}

TEST_F(AfterCheckOut, ATaxiStandWithoutATaxiSendsTheGuestOffOnFoot) {
  TaxiMachine* stand = AddTaxiStand();
  // Cleared before the level starts, so the stand has nothing to make a taxi from, and the guest
  // must not be left waiting for one.
  stand->taxiTemplate = nullptr;
  AddFactory();
  StartLevel();
  CustomerController* g = Leaving(stand, {7, -5, 0});
  Ref<CustomerController> guest(g);
  ASSERT_TRUE(RunUntil([&] { return g->IsWaiting(); }));
  Work(stand);
  ASSERT_TRUE(RunUntil([&] { return Gone(guest); }));
}

// The magic boost completes a machine's work at once, and the work under way then
// completes too: one guest must not be served twice.
enum class Served { Garden, Floats, Taxi };

std::string ServedName(Served s) {
  switch (s) {
    case Served::Garden:
      return "Garden";
    case Served::Floats:
      return "Floats";
    case Served::Taxi:
      return "Taxi";
  }
  return "?";
}

class ServedOnce : public AfterCheckOut, public ::testing::WithParamInterface<Served> {};

TEST_P(ServedOnce, CompletingTheWorkTwiceServesTheFrontGuestOnce) {
  QueueMachine* m = nullptr;
  CustomerController* g = AddWalker({6, -3, 0});
  // The garden takes its guest in PreOrder through its own type; the other two share the hand-over
  // after the switch.
  switch (GetParam()) {
    case Served::Garden: {
      auto* garden = AddGarden();
      AddFactory();
      StartLevel();
      g->state = CustomerState::PreOrder;
      garden->TakeCustomer(g);
      m = garden;
      break;
    }
    case Served::Floats:
      m = AddFloatStorage();
      break;
    case Served::Taxi:
      m = AddTaxiStand();
      break;
  }
  if (GetParam() != Served::Garden) {
    AddFactory();
    StartLevel();
    g->state = CustomerState::AfterCheckOut;
    // A cast across from the machine base to the interface. It would give null for a machine
    // without that interface, which is why the garden is kept out of this block.
    dynamic_cast<IAfterCheckOutMachine*>(m)->TakeCustomer(g);
  }
  AddWalker({5, -4, 0});  // a second guest behind, who must not be served by the first work
  ASSERT_TRUE(RunUntil([&] { return g->IsWaiting(); }));
  // One guest's price by item: 7 for flowers, 8 for a float, 9 for a ride. A second payment at the
  // garden would show as 14.
  const int paid = m->itemId == kFlowers ? 7 : m->itemId == kFloat ? 8 : 9;
  m->CompleteWork();
  m->CompleteWork();
  EXPECT_EQ(session->coinGain, paid);
  EXPECT_EQ(session->likeGain, 1);
  Frames(2);
  EXPECT_LE(Count("Taxi"), 1);
}

INSTANTIATE_TEST_SUITE_P(Machines, ServedOnce, ::testing::Values(Served::Garden, Served::Floats, Served::Taxi),
                         [](const auto& info) { return ServedName(info.param); });

// ---- the taxi's drive ----

class TaxiDrive : public QueueWorld {
 protected:
  // The car stays inactive until its speed, animator, stop and dispose point are set, so
  // activation finds a complete taxi.
  Taxi* MakeTaxi(float speed, Vec3 from, Vec3 stop, Vec3 away) {
    GameObject* car = Make("Car");
    car->SetActive(false);
    car->transform.localPosition = from;
    Taxi* t = car->AddComponent<Taxi>();
    t->speed = speed;
    auto* anim = car->AddComponent<Animator>();
    anim->states = Loops({"Work", "Completed"}, {});
    t->animator = anim;
    t->target = Place("Stop", stop);
    t->disposePoint = Place("Away", away);
    car->SetActive(true);
    return t;
  }
};

// The expected steps fit frames of 1/60 s: speed 6 moves 0.1 and speed 30 moves 0.5, while speed
// 600 would move 10 and is held to 1.
struct DriveCase {
  float speed;
  float maxStep;  // expected largest move of one frame
};

class TaxiDriveSteps : public TaxiDrive, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(TaxiDriveSteps, EachFrameMovesAtMostOneUnitAndNeverPastTheStop) {
  const DriveCase c = GetParam();
  Taxi* t = MakeTaxi(c.speed, {0, 0, 0}, {7.3f, 0, 0}, {-5, 0, 0});
  Ref<GameObject> car(&t->gameObject());
  Animator* anim = t->animator.Get();
  float last = 0, largest = 0;
  bool stopped = false;
  // The frame limit turns a taxi that never arrives into a failed assertion instead of an endless
  // loop. Speed 6 needs about 73 frames for the 7.3 units.
  for (int frame = 0; frame < 2000 && car && !stopped; ++frame) {
    Frames(1);
    // The frame just run may have destroyed the car, so the Ref is tested again before use.
    if (!car) break;
    const float x = car->transform.position().x;
    largest = std::max(largest, std::abs(x - last));
    EXPECT_LE(x, 7.3f + 1e-4f);
    last = x;
    stopped = anim->CurrentStateName() == "Completed";
  }
  ASSERT_TRUE(stopped);
  EXPECT_NEAR(last, 7.3f, 1e-4f);
  EXPECT_NEAR(largest, c.maxStep, 0.02f);
  EXPECT_NEAR(car->transform.position().z, -0.01f, 1e-5f);
  // It stands a second, then drives off and is gone.
  RunFor(0.9);
  EXPECT_EQ(anim->CurrentStateName(), "Completed");
  // Together with the 0.9 s before it this makes 1.1 s, so the two checks bracket the one-second
  // stop.
  RunFor(0.2);
  EXPECT_EQ(anim->CurrentStateName(), "Work");
  ASSERT_TRUE(RunUntil([&] { return !car || car->destroyQueued(); }));
}

INSTANTIATE_TEST_SUITE_P(Speeds, TaxiDriveSteps,
                         ::testing::Values(DriveCase{6, 0.1f}, DriveCase{30, 0.5f}, DriveCase{600, 1.0f}),
                         [](const auto& info) { return "Speed" + std::to_string(int(info.param.speed)); });

}  // namespace
}  // namespace hotel::test
