/*
 * Drives guests over a walkable floor and checks where they end up, which way they face and when
 * they count as waiting. The fixture lays the floor before each test, and tests that need the
 * lines call MakeFactory, which sets the level before it makes the factory. Guests then walk
 * either by a MoveCommand given to them directly or by their place in one of the factory's two
 * lines. Walking takes many frames, so the tests run game time forward between a request and its
 * check.
 */
#include <gtest/gtest.h>

#include "gameplay/guests/GuestWorld.h"

namespace hotel::test {
namespace {

class Walking : public GuestWorld {
 protected:
  Walking() { BuildFloor(); }

  // Each customer gets a delay of half a second, so a test that spawns them has to let time pass
  // before it looks. The check-in line starts at x 0 and the check-out line at x 2, with the clerk
  // between them at x 1.
  CustomerFactory* MakeFactory(int guests = 0) {
    LevelData level;
    level.chapter = 2;
    level.id = 1;
    for (int i = 0; i < guests; ++i) {
      CustomerData c;
      c.appearDelay = 0.5f;
      level.customers.push_back(c);
    }
    SetLevel(level);
    factory = Make("Factory")->AddComponent<CustomerFactory>();
    factory->receiptTableId = kDeskId;
    factory->spawnPos = {-15, -8, 0};
    factory->disposePos = {-18, -8, 0};
    factory->targetPos = {0, 5, 0};
    factory->targetOutPos = {2, 5, 0};
    factory->clerkPos = {1, 7, 0};
    // The reference stores a new template back into guestTemplates, so a later call finds it there
    // and does not build a second one.
    Template*& t = guestTemplates[1];
    if (!t) t = GuestTemplate("Guest1", 1, 4, true);
    factory->customerTemplates = {t};
    Frames(1);
    return factory;
  }

  static Vec2 At(CustomerController* g) { return g->transform().position().XY(); }

  // Runs until `done` holds or `seconds` of game time pass; whether it held.
  template <class F>
  bool RunUntil(F done, double seconds) {
    const double until = Time::time() + seconds;
    while (Time::time() < until) {
      if (done()) return true;
      Frames(1);
    }
    // A last look after the deadline catches a condition that came true in the final frame.
    return done();
  }

  CustomerFactory* factory = nullptr;
};

TEST_F(Walking, AMoveWalksToTheNearestMeshPointAndEndsThere) {
  // A target off the floor by up to 4 units is moved onto it; one farther away leaves
  // the guest where it is (it had no destination before).
  struct Sampled {
    Vec3 target;
    Vec2 end;
    bool walks;
  };
  // (-4, 12) lies 2 units above the floor's edge at y 10 and is pulled down to (-4, 10). (0, 30)
  // lies 20 units above that edge, beyond the reach of 4, so the guest keeps its place at (-6, 0).
  for (const Sampled& c :
       {Sampled{{3, 2, 0}, {3, 2}, true}, Sampled{{-4, 12, 0}, {-4, 10}, true}, Sampled{{0, 30, 0}, {-6, 0}, false}}) {
    SCOPED_TRACE(std::to_string(c.target.x) + "," + std::to_string(c.target.y));
    CustomerController* g = SpawnGuest({-6, 0, 0});
    Frames(1);
    auto move = std::make_shared<MoveCommand>(c.target, static_cast<CommandIndexTag*>(nullptr));
    g->AddCommand(move);
    Frames(2);
    ASSERT_EQ(g->activeCommand, move);
    if (c.walks) {
      EXPECT_EQ(Anim(g), "Run");
    }
    // Two frames are too few for a real walk to end, while a move with nowhere to go is already
    // complete by then.
    EXPECT_EQ(move->IsCompleted(), !c.walks);
    ASSERT_TRUE(RunUntil([&] { return move->IsCompleted(); }, 10));
    RunFor(1);
    EXPECT_NEAR(At(g).x, c.end.x, 0.2f);
    EXPECT_NEAR(At(g).y, c.end.y, 0.2f);
    if (c.walks) {
      EXPECT_NEAR(move->target.x, c.end.x, 0.01f) << "the sampled point replaces the target";
      EXPECT_NEAR(move->target.y, c.end.y, 0.01f);
    }
    Destroy(&g->gameObject());
    Frames(1);
  }
}

TEST_F(Walking, AWalkingGuestFacesTheWayItGoes) {
  CustomerController* g = SpawnGuest({-6, 0, 0});
  g->AddCommand(std::make_shared<MoveCommand>(Vec3{0, 0, 0}, static_cast<CommandIndexTag*>(nullptr)));
  RunFor(0.5);
  // A rotation of 180 faces right, here from x -6 towards 0, and 0 faces left.
  EXPECT_EQ(g->SpineTransform()->localRotationY, 180);
  g->AddCommand(std::make_shared<MoveCommand>(Vec3{-10, 0, 0}, static_cast<CommandIndexTag*>(nullptr)));
  RunFor(2.0);
  EXPECT_EQ(g->SpineTransform()->localRotationY, 0);
}

TEST_F(Walking, TheLinesLineUpFromTheirHeadsAwayFromTheDesk) {
  MakeFactory();
  std::vector<CustomerController*> in, out;
  for (int i = 0; i < 3; ++i) {
    CustomerController* g = SpawnGuest({-10.0f + i, -5, 0});
    // The state is set before the guest joins, because it decides the line: PreCheckIn guests
    // queue from targetPos leftwards, PreCheckOut guests from targetOutPos rightwards.
    g->state = CustomerState::PreCheckIn;
    factory->AddCustomerToQueue(g);
    in.push_back(g);
    CustomerController* h = SpawnGuest({10.0f - i, -5, 0});
    h->state = CustomerState::PreCheckOut;
    factory->AddCustomerToQueue(h);
    out.push_back(h);
  }
  bus->SendMessage(Message(PellMessageType::OnGameStart));
  RunFor(8);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(At(in[static_cast<std::size_t>(i)]).x, 0 - 0.5f * i, 0.05f);
    EXPECT_NEAR(At(in[static_cast<std::size_t>(i)]).y, 5, 0.05f);
    EXPECT_NEAR(At(out[static_cast<std::size_t>(i)]).x, 2 + 0.5f * i, 0.05f);
    EXPECT_NEAR(At(out[static_cast<std::size_t>(i)]).y, 5, 0.05f);
  }

  // A guest leaving the line lets the others move up.
  factory->RemoveCustomerFromQueue(in[0]);
  RunFor(3);
  EXPECT_NEAR(At(in[1]).x, 0, 0.05f);
  EXPECT_NEAR(At(in[2]).x, -0.5f, 0.05f);
}

TEST_F(Walking, APlaceOffTheFloorLeavesTheGuestStandingUntilTheLineMovesUp) {
  // Places 0.5 apart leftwards from x 0: past place 48 no mesh point is within reach of
  // the floor's edge at x -20.
  MakeFactory();
  std::vector<CustomerController*> line;
  // Place i is at x -0.5 * i. Guest 40 stands exactly on the edge at -20, while guest 51 would
  // need -25.5, which is 5.5 units off the floor.
  for (int i = 0; i < 52; ++i) {
    CustomerController* g = SpawnGuest({-15, -8, 0});
    g->state = CustomerState::PreCheckIn;
    factory->AddCustomerToQueue(g);
    line.push_back(g);
  }
  bus->SendMessage(Message(PellMessageType::OnGameStart));
  RunFor(12);
  EXPECT_NEAR(At(line[40]).x, -20, 0.05f);
  EXPECT_NEAR(At(line[51]).x, -15, 0.05f) << "no place to go: it stays where it came in";
  EXPECT_NEAR(At(line[51]).y, -8, 0.05f);

  // Four guests fewer make guest 51 number 47, whose place at x -23.5 is 3.5 units from the edge,
  // so it walks to the edge itself.
  for (int i = 0; i < 4; ++i) factory->RemoveCustomerFromQueue(line[static_cast<std::size_t>(i)]);
  RunFor(12);
  EXPECT_NEAR(At(line[51]).x, -20, 0.05f) << "its new place is within reach of the floor";
  EXPECT_NEAR(At(line[51]).y, 5, 0.05f);
}

TEST_F(Walking, AGuestWalksToTheLineAndOnlyThenStartsWaiting) {
  MakeFactory(1);
  factory->StartSpawn();
  bus->SendMessage(Message(PellMessageType::OnGameStart));
  RunFor(1);
  ASSERT_EQ(factory->activeCustomers.size(), 1u);
  CustomerController* g = factory->activeCustomers[0].Get();
  EXPECT_EQ(factory->GetQueueIndex(g), 0) << "in the line from the moment it heads there";
  EXPECT_FALSE(g->IsWaiting()) << "still on its way";
  ASSERT_TRUE(RunUntil([&] { return g->IsWaiting(); }, 20));
  EXPECT_NEAR(At(g).x, 0, 0.1f);
  EXPECT_NEAR(At(g).y, 5, 0.1f);
  EXPECT_EQ(g->SpineTransform()->localRotationY, 180) << "waiting, it faces the clerk to its right";
}

TEST_F(Walking, AtTheEndTheLinesStopAndEveryoneWalksOutAndVanishes) {
  MakeFactory();
  // Refs turn false once their guest is destroyed, which is how the end of this test sees that
  // everyone has vanished.
  std::vector<Ref<CustomerController>> guests;
  for (int i = 0; i < 3; ++i) {
    CustomerController* g = SpawnGuest({-2.0f - i, 5, 0});
    g->state = CustomerState::PreCheckIn;
    factory->TakeCustomer(g);
    guests.push_back(g);
  }
  bus->SendMessage(Message(PellMessageType::OnGameStart));
  RunFor(3);
  for (auto& g : guests) ASSERT_TRUE(g->IsWaiting());

  bus->SendMessage(Message(PellMessageType::OnGameEnd));
  RunFor(1);
  for (auto& g : guests) {
    ASSERT_TRUE(g);
    const Vec3 heading = CharacterBase::AgentDestination(g->navAgent.Get());
    EXPECT_NEAR(heading.x, factory->disposePos.x, 0.05f) << "the line no longer holds it";
    EXPECT_NEAR(heading.y, factory->disposePos.y, 0.05f);
  }
  EXPECT_TRUE(RunUntil([&] { return !guests[0] && !guests[1] && !guests[2]; }, 20));
  // Guests sent out by the end of the level count as completed and leave guestOut at 0.
  EXPECT_EQ(factory->totalCompletedCustomer, 3);
  EXPECT_EQ(session->guestOut, 0);
}

}  // namespace
}  // namespace hotel::test
