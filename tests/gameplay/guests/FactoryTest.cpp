/*
 * Tests the factory that lets hotel guests in, keeps their check-in and check-out lines and sends
 * them off. Each test builds a small level and a factory through the fixture, then spawns guests
 * by schedule or places them by hand. Taps are direct calls on the factory, while the start and
 * end of a level go over the message bus. A listener component records what the bus delivers, so
 * tests can check both the factory's state and what it announces. Several tests loop over cases in
 * one world and must therefore clear the lines or destroy the factory between rounds.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/IMessageHandle.h"
#include "gameplay/guests/GuestWorld.h"
#include "machines/MachineBase.h"
#include "machines/MachineContracts.h"
#include "machines/RestRoom.h"
#include "platform/physics/BoxCollider2D.h"

namespace hotel::test {
namespace {

// Notes the bus messages of the types it listens to.
class Listener : public Component, public IMessageHandle {
 public:
  // Keeps messages in order of arrival until a test clears the list, so Count covers everything
  // since the last clear.
  std::vector<Message> heard;
  void Listen(std::initializer_list<PellMessageType> types) {
    for (auto t : types) MessageManager::Instance()->AddSubcriber(t, this);
  }
  void Handle(const Message& m) override { heard.push_back(m); }
  int Count(PellMessageType t) const {
    return static_cast<int>(std::count_if(heard.begin(), heard.end(), [&](const Message& m) { return m.type == t; }));
  }
};

// Stands in for a machine that takes guests after check-out. It only notes who was handed over and
// does nothing with them, so their way out stays up to the factory.
class AfterCheckOutStand : public MachineBase, public IAfterCheckOutMachine {
 public:
  std::vector<Ref<CustomerController>> taken;
  void TakeCustomer(CustomerController* c) override { taken.push_back(c); }
  void Work() override {}
  void CompleteWork() override {}
};

class Factory : public GuestWorld {
 protected:
  // The listener exists in every test but hears nothing until Listen names the message types.
  Factory() { listener = Make("Listener")->AddComponent<Listener>(); }

  // The factory with guest templates of the given looks, and a level of `count`
  // guests arriving `delay` seconds apart.
  CustomerFactory* MakeFactory(std::vector<int> looks = {1}, int count = 0, float delay = 1, int maxQueue = 4) {
    // The level is set before the factory is added, so it is in place when the factory's Start
    // runs in the frame below.
    LevelData level;
    level.chapter = 2;
    level.id = 1;
    level.maxQueueCount = maxQueue;
    for (int i = 0; i < count; ++i) {
      CustomerData c;
      c.appearDelay = delay;
      c.roomId = 1201;
      level.customers.push_back(c);
    }
    SetLevel(level);
    factory = Make("Factory")->AddComponent<CustomerFactory>();
    factory->receiptTableId = kDeskId;
    factory->spawnPos = {-10, 0, 0};
    factory->disposePos = {-12, 0, 0};
    factory->targetPos = {0, 0, 0};
    factory->targetOutPos = {2, 0, 0};
    factory->clerkPos = {1, 1, 0};
    for (int look : looks) {
      // A reference to the slot, so a newly built template is stored there. A look is built once,
      // and a second MakeFactory in the same test reuses it.
      Template*& t = guestTemplates[look];
      if (!t) t = GuestTemplate("Guest" + std::to_string(look), look);
      factory->customerTemplates.push_back(t);
    }
    // Templates and rooms must exist before this frame; a test that needs a room makes it before
    // calling MakeFactory.
    Frames(1);  // Start: the template ids and rooms
    return factory;
  }

  void StartLevel() { bus->SendMessage(Message(PellMessageType::OnGameStart)); }

  // A guest given the line script, standing in its line and waiting there (without an
  // agent its walk to the line is over at once).
  CustomerController* WaitingInLine(CustomerState state) {
    CustomerController* g = SpawnGuest();
    // The phase decides which line the guest joins, so it is set before the factory takes the
    // guest.
    g->state = state;
    factory->TakeCustomer(g);
    // The character loop starts at most one command per frame, so the line script needs a few
    // frames to get from the walk to the wait.
    Frames(3);
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns a pointer.
    EXPECT_TRUE(g->IsWaiting());
    return g;
  }

  CustomerFactory* factory = nullptr;
  Listener* listener = nullptr;
};

TEST_F(Factory, TheDeskGivesTheFirstPhaseOfALineWait) {
  MakeFactory();
  // The cast gives null for any other kind of command, so the ASSERT below also checks the kind.
  auto wait = std::dynamic_pointer_cast<WaitCommand>(factory->GetReceiptWaitCommand());
  ASSERT_TRUE(wait);
  EXPECT_EQ(wait->waitTimes, (std::array<float, 3>{4, 10, 8}));
  EXPECT_EQ(wait->target, factory->clerkPos);
}

TEST_F(Factory, TheSpawnScheduleKeepsToTheQueueLimit) {
  struct Case {
    int levelMax, helperMax, limit;
  };
  // A helper limit of 0 leaves the level's own limit of 3. Any other value replaces it, whether
  // smaller (3 becomes 2) or larger (2 becomes 5).
  for (const Case& c : {Case{3, 0, 3}, Case{3, 2, 2}, Case{2, 5, 5}}) {
    SCOPED_TRACE(std::to_string(c.levelMax) + "/" + std::to_string(c.helperMax));
    SetHelp(0, c.helperMax);
    // Six guests are more than any limit in the cases, so it is the limit and not the end of the
    // list that stops the count.
    MakeFactory({1}, 6, 1.0f, c.levelMax);
    factory->StartSpawn();
    RunFor(8);  // every guest would be due by now
    EXPECT_EQ(factory->totalSpawnedCustomer, c.limit);
    EXPECT_EQ(factory->uncheckedCustomer.size(), static_cast<std::size_t>(c.limit));
    ASSERT_FALSE(factory->waitingCustomers.empty());

    // Serving one lets the next guest in.
    if (c.limit < 6) {
      // Ending the front guest's wait frees a place. The next guest is long overdue, so a tenth of
      // a second is enough for it to appear.
      factory->FirstWaitingCustomer()->StopWaiting(0);
      RunFor(0.1);
      EXPECT_EQ(factory->totalSpawnedCustomer, c.limit + 1);
    }
    // Ends this round's schedule and removes its factory, so that it cannot spawn guests or answer
    // messages in the next case.
    bus->SendMessage(Message(PellMessageType::OnGameEnd));
    Destroy(&factory->gameObject());
    Frames(2);
  }
}

TEST_F(Factory, ANewGuestTakesALookThatIsNotOnScreen) {
  MakeFactory({1, 2, 3}, 1, 0.1f);
  std::set<int> seen;
  // Looks 1 and 2 are taken, so only 3 is free. A blind random pick among three would pass one
  // round in three, but all eight only once in 3^8 = 6561 runs.
  for (int round = 0; round < 8; ++round) {
    CustomerController* a = SpawnGuest({}, 1);
    CustomerController* b = SpawnGuest({}, 2);
    // Puts the two guests on the active list by hand; the spawned one is then expected at its end.
    factory->activeCustomers = {a, b};
    factory->SpawnCustomers(1);
    RunFor(0.2);
    ASSERT_EQ(factory->activeCustomers.size(), 3u);
    CustomerController* made = factory->activeCustomers.back().Get();
    EXPECT_EQ(made->id, 3);
    EXPECT_EQ(made->transform().position(), factory->spawnPos);
    EXPECT_EQ(made->customerData.roomId, 1201);
    seen.insert(made->id);
    for (auto& g : factory->activeCustomers) Destroy(&g->gameObject());
    Frames(1);
    // Each round starts with no unserved guest on this list; the level's queue limit is 4, and
    // there are eight rounds.
    factory->uncheckedCustomer.clear();
  }
  EXPECT_EQ(seen, std::set<int>{3});
}

TEST_F(Factory, ANewGuestGoesToTheCheckInLineUnlessItHasAServiceFirst) {
  MakeFactory({1}, 1, 0.1f);
  factory->SpawnCustomers(1);
  // The guest is due after 0.1 s; the rest of the time lets it join the line and start to wait.
  RunFor(0.3);
  ASSERT_EQ(factory->activeCustomers.size(), 1u);
  CustomerController* g = factory->activeCustomers[0].Get();
  EXPECT_EQ(g->state, CustomerState::PreCheckIn);
  EXPECT_EQ(factory->GetQueueIndex(g), 0) << "it walked to the line";
  EXPECT_TRUE(g->IsWaiting());
  EXPECT_EQ(factory->FirstWaitingCustomer(), g);
  EXPECT_EQ(factory->totalSpawnedCustomer, 1);
}

TEST_F(Factory, WhoeverStartsWaitingFirstStandsAtTheDeskAndGetsTheFrontClock) {
  MakeFactory();
  CustomerController* a = SpawnGuest();
  CustomerController* b = SpawnGuest();
  a->state = b->state = CustomerState::PreCheckIn;
  factory->AddCustomerToQueue(a);
  factory->AddCustomerToQueue(b);
  // The order of these two calls is the point of the test: a joined the line first, but b waits
  // first, so the line becomes b, a and the index of a is 1.
  b->DoWait({5, 10, 8});
  a->DoWait({5, 10, 8});
  ASSERT_EQ(factory->queueCustomers.size(), 2u);
  EXPECT_EQ(factory->queueCustomers[0].Get(), b);
  EXPECT_EQ(factory->queueCustomers[1].Get(), a);
  EXPECT_EQ(factory->GetQueueIndex(a), 1);

  StartLevel();
  EXPECT_EQ(b->clock.Get(), b->clockFront.Get());
  EXPECT_EQ(a->clock.Get(), a->clockBack.Get());
  EXPECT_EQ(factory->totalQueueIn, 2);

  // When the front guest leaves the waiting list, the next one is prepared.
  factory->RemoveCustomerFromWaiting(b);
  // Leaving the waiting list and leaving the line are separate steps, and the guest is taken out
  // of both. Only then is a expected to have the front clock.
  factory->RemoveCustomerFromQueue(b);
  EXPECT_EQ(factory->totalQueueIn, 0);
  Frames(1);
  EXPECT_EQ(a->clock.Get(), a->clockFront.Get());
}

TEST_F(Factory, ACheckInTapHighlightsTheRoomsForTwoSeconds) {
  // Made before the factory, which collects its rooms when it starts.
  GameObject* roomObj = Make("Room");
  auto* room = roomObj->AddComponent<RestRoom>();
  MakeFactory();
  ASSERT_EQ(factory->restRooms.size(), 1u);

  factory->OnSelectCheckInLine();
  EXPECT_EQ(listener->heard.size(), 0u) << "nobody waits: the tap does nothing";
  listener->Listen({PellMessageType::OnDoneLegitAction});

  CustomerController* g = WaitingInLine(CustomerState::PreCheckIn);
  factory->OnSelectCheckInLine();
  ASSERT_EQ(listener->Count(PellMessageType::OnDoneLegitAction), 1);
  // Item gives a pointer to the stored value, here itself a pointer, so the object is reached
  // through *served.
  auto* served = listener->heard[0].Item<GameObject*>(0);
  ASSERT_TRUE(served) << "the tapped guest's object, as every sender of this message";
  EXPECT_EQ(*served, &g->gameObject());
  EXPECT_TRUE(room->focusShown);
  EXPECT_EQ(factory->ActiveCustomer(), g);

  // The two checks lie at 1.9 s and 2.1 s, on either side of the two-second limit. When the
  // highlight ends, the guest is no longer the active one but keeps its place and its wait.
  RunFor(1.9);
  EXPECT_EQ(factory->ActiveCustomer(), g);
  RunFor(0.2);
  EXPECT_EQ(factory->ActiveCustomer(), nullptr);
  EXPECT_FALSE(room->focusShown);
  EXPECT_TRUE(g->IsWaiting()) << "the guest keeps waiting for a room";
}

TEST_F(Factory, ALineTapFindsNobodyReadyUnlessTheFrontWaiterIsInItsLineAndPhase) {
  MakeFactory();
  listener->Listen({PellMessageType::OnDoneLegitAction});
  CustomerController* g = SpawnGuest();
  g->state = CustomerState::PreCheckIn;
  // Waiting alone is not enough. A check-in tap needs the guest in the line too, and a check-out
  // tap must not pick up a guest who is still before check-in.
  g->DoWait({5, 10, 8});  // waiting, but not standing in the line yet
  factory->OnSelectCheckInLine();
  factory->OnSelectCheckOutLine();
  EXPECT_EQ(listener->heard.size(), 0u);
  EXPECT_FALSE(factory->isRoomEffectActive);
}

TEST_F(Factory, AGuestThatVanishesFromTheLineDoesNotHoldItUp) {
  MakeFactory();
  CustomerController* gone = WaitingInLine(CustomerState::PreCheckIn);
  CustomerController* next = WaitingInLine(CustomerState::PreCheckIn);
  Destroy(&gone->gameObject());
  // After this frame the entry of the destroyed guest no longer counts: the second guest has index
  // 0 and a tap serves it.
  Frames(1);
  EXPECT_EQ(factory->FirstWaitingCustomer(), next);
  EXPECT_EQ(factory->GetQueueIndex(next), 0);
  factory->OnSelectCheckInLine();
  EXPECT_EQ(factory->ActiveCustomer(), next);
}

TEST_F(Factory, ACheckOutTapPaysAndSendsTheGuestOffAfterItsDelayInRealTime) {
  struct Case {
    int postOrder;
    std::size_t handedOver;
  };
  // Without a post order the guest just leaves; with postOrder 1 it is handed to the stand on the
  // way. Both ways it ends up gone and counted as completed.
  for (const Case& c : {Case{0, 0}, Case{1, 1}}) {
    SCOPED_TRACE(c.postOrder);
    auto* stand = Make("Taxi")->AddComponent<AfterCheckOutStand>();
    MakeFactory();
    // Drops what the first case recorded. The second case subscribes the same listener again and
    // still expects each message once.
    listener->heard.clear();
    listener->Listen({PellMessageType::OnDoneLegitAction, PellMessageType::OnCustomerCheckout});
    session->coinGain = 0;

    CustomerController* g = WaitingInLine(CustomerState::PreCheckOut);
    g->customerData.postOrder = c.postOrder;
    g->roomCheckoutReward = 25;
    // Needed for the last checks: the guest is destroyed during this case, and g cannot show that.
    Ref<CustomerController> guest(g);
    factory->OnSelectCheckOutLine();
    EXPECT_EQ(listener->Count(PellMessageType::OnDoneLegitAction), 1);
    EXPECT_EQ(listener->Count(PellMessageType::OnCustomerCheckout), 1);
    EXPECT_EQ(session->coinGain, 25);
    EXPECT_EQ(g->state, CustomerState::AfterCheckOut);
    EXPECT_EQ(Anim(g), "Leave");
    EXPECT_EQ(factory->FirstWaitingOutCustomer(), nullptr);

    // With game time stopped, only a delay measured in real time can run out. It must end between
    // 80 and 86 frames, 80/60 = 1.33 s and 86/60 = 1.43 s.
    Time::SetTimeScale(0);
    Frames(80);  // 1.33 s of real time
    EXPECT_TRUE(guest);
    EXPECT_EQ(factory->GetQueueIndex(g), -1) << "out of the line once its wait has ended";
    EXPECT_TRUE(stand->taken.empty());
    Frames(6);  // 1.43 s
    EXPECT_EQ(stand->taken.size(), c.handedOver);
    // The time scale is shared by all, so it is restored before the walk out and the next case.
    Time::SetTimeScale(1);
    Frames(4);  // no agent: the walk out is over at once
    EXPECT_FALSE(guest) << "gone";
    EXPECT_EQ(factory->totalCompletedCustomer, 1);

    bus->SendMessage(Message(PellMessageType::OnGameEnd));
    Destroy(&factory->gameObject());
    // A stand left over could take the next case's guest in place of the new one, whose list is
    // the one checked.
    Destroy(&stand->gameObject());
    Frames(1);
  }
}

TEST_F(Factory, TheEndOfTheLevelStopsTheScheduleAndSendsEveryoneOut) {
  MakeFactory({1}, 5, 1.0f, 5);
  factory->StartSpawn();
  StartLevel();
  // Guests are due at 1, 2, 3, 4 and 5 s, so exactly two have come after 2.5 s.
  RunFor(2.5);
  ASSERT_EQ(factory->totalSpawnedCustomer, 2);
  // Copied because the end of the level empties the factory's own list, and the guests must still
  // be followed to their exit.
  std::vector<Ref<CustomerController>> guests(factory->activeCustomers.begin(), factory->activeCustomers.end());

  bus->SendMessage(Message(PellMessageType::OnGameEnd));
  EXPECT_TRUE(factory->queueCustomers.empty());
  EXPECT_TRUE(factory->waitingCustomers.empty());
  EXPECT_TRUE(factory->activeCustomers.empty());
  for (auto& g : guests) {
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->IsWaiting());
    EXPECT_TRUE(g->IsWaitDone());
  }
  // Long enough for the three remaining guests to have come, had the schedule gone on.
  RunFor(5);
  EXPECT_EQ(factory->totalSpawnedCustomer, 2) << "no guest comes after the end";
  for (auto& g : guests) EXPECT_FALSE(g) << "every guest walked out and vanished";
  EXPECT_EQ(session->guestOut, 0) << "nobody counts as walked out after the end";
}

TEST_F(Factory, AGuestReachingTheHeadOfItsLineCallsTheClerk) {
  MakeFactory();
  listener->Listen({PellMessageType::OnCustomerBecameFirst});
  GameObject* inArea = Make("WaitPointIn");
  inArea->tag = CustomerController::CHECKIN_TAG;
  auto* inTrigger = inArea->AddComponent<BoxCollider2D>();
  GameObject* outArea = Make("WaitPointOut");
  outArea->tag = CustomerController::CHECKOUT_TAG;
  auto* outTrigger = outArea->AddComponent<BoxCollider2D>();

  // Here first means that nobody joined the line before the guest, and calls is how many messages
  // entering the area should send.
  struct Case {
    CustomerState state;
    bool waiting, first, atCheckIn;
    int calls;
  };
  // The clerk is called when the area belongs to the guest's phase and the guest is either waiting
  // or first. A check-out guest in the check-in area calls nobody, and neither does one who is
  // ordering, even when waiting and first.
  const Case cases[] = {
      {CustomerState::PreCheckIn, true, false, true, 1},   {CustomerState::PreCheckIn, false, true, true, 1},
      {CustomerState::PreCheckIn, false, false, true, 0},  {CustomerState::PreCheckOut, true, false, true, 0},
      {CustomerState::PreCheckOut, true, false, false, 1}, {CustomerState::Ordering, true, true, true, 0},
  };
  for (const Case& c : cases) {
    listener->heard.clear();
    // Guests of earlier cases are still alive, and one left in a line would stand ahead of a guest
    // meant to be first.
    factory->queueCustomers.clear();
    factory->queueOutCustomers.clear();
    CustomerController* g = SpawnGuest({4, 0, 0});
    g->state = c.state;
    if (!c.first) {
      CustomerController* ahead = SpawnGuest();
      // Given the same phase, so that it stands in the same line, ahead of the guest under test.
      ahead->state = c.state;
      factory->AddCustomerToQueue(ahead);
    }
    factory->AddCustomerToQueue(g);
    if (c.waiting) g->DoWait({5, 10, 8});
    // Calls the trigger handler directly, so the result does not depend on positions or a physics
    // step.
    g->OnTriggerEnter2D(c.atCheckIn ? static_cast<Collider2D&>(*inTrigger) : *outTrigger);
    EXPECT_EQ(listener->Count(PellMessageType::OnCustomerBecameFirst), c.calls)
        << static_cast<int>(c.state) << " waiting " << c.waiting << " first " << c.first;
    // The message carries the guest's own position, (4, 0, 0), and not that of the area. With no
    // call expected, the list has no first entry to read.
    if (c.calls) {
      auto* at = listener->heard[0].Item<Vec3>(0);
      ASSERT_TRUE(at);
      EXPECT_EQ(*at, Vec3(4, 0, 0));
    }
  }
}

}  // namespace
}  // namespace hotel::test
