/*
 * Checks how the reception's parts work together: guests in line, the clerk, the rooms, the item
 * signs and the factory that links them. The fixture builds these once per test; WaitingInLine
 * hands a guest to the factory and steps a few frames until its wait has begun. Tests then act
 * through the factory, a command or a bus message, and read the result from the clerk's queue, a
 * room or the guest's sign.
 */
#include <gtest/gtest.h>

#include "content/ComponentLists.h"
#include "gameplay/AssistantCharacter.h"
#include "gameplay/HotelProduct.h"
#include "gameplay/ProductFactory.h"
#include "gameplay/guests/GuestWorld.h"
#include "machines/RestRoom.h"

namespace hotel::test {
namespace {

// The reception with its people and things: the clerk, the rooms and the item pictures.
class Reception : public GuestWorld {
 protected:
  Reception() {
    RegisterStaffComponents(registry);
    products = Make("Products")->AddComponent<ProductFactory>();
    // The two items guests show in line: the room asked for (1201) and the bill (190). Signs are
    // made from these templates, so another id in a test needs its own template here.
    for (int id : {1201, 190})
      products->productTemplates.push_back(library->Add(
          "Product_" + std::to_string(id),
          Json{{"name", "Product_" + std::to_string(id)},
               {"components", Json::array({{{"type", "HotelProduct"}, {"foodBase", {{"foodId", id}}}}})}}));
    library->Add("NoRoomBubble", Json{{"name", "NoRoomBubble"}});

    GameObject* clerkObj = Make("Clerk");
    clerkObj->tag = "Clerk";
    // The clerk is switched off while it is put together, so its bubble and position are in place
    // before it becomes active.
    clerkObj->SetActive(false);
    clerk = clerkObj->AddComponent<AssistantCharacter>();
    clerk->bubbleObject = {library->Find("NoRoomBubble")};
    clerkObj->transform.SetPosition({1, 1, 0});
    clerkObj->SetActive(true);

    for (int i = 0; i < 2; ++i) rooms.push_back(Make("Room" + std::to_string(i))->AddComponent<RestRoom>());

    SetLevel(2, 3);
    factory = Make("Factory")->AddComponent<CustomerFactory>();
    factory->receiptTableId = kDeskId;
    factory->clerkPos = {1, 1, 0};
    factory->clerkCharacter = clerk;
    // Gives the new components a frame to start before a test uses them.
    Frames(1);
  }

  CustomerController* WaitingInLine(CustomerState state) {
    CustomerController* g = SpawnGuest();
    g->state = state;
    // The room id must match one of the product templates, as it decides which sign the guest
    // shows.
    g->customerData.roomId = 1201;
    factory->TakeCustomer(g);
    // The factory does not start the wait on the spot; a few frames let the guest's commands get
    // that far.
    Frames(3);
    EXPECT_TRUE(g->IsWaiting());
    return g;
  }
  int Bubbles() const {
    int n = 0;
    // Bubbles hang under the clerk, not at the scene's root, and one queued for destruction counts
    // as gone.
    for (auto& child : clerk->gameObject().children())
      if (child->name == "NoRoomBubble" && !child->destroyQueued()) ++n;
    return n;
  }

  ProductFactory* products = nullptr;
  AssistantCharacter* clerk = nullptr;
  std::vector<RestRoom*> rooms;
  CustomerFactory* factory = nullptr;
};

TEST_F(Reception, ACheckInTapWithNoFreeRoomMakesTheClerkSaySo) {
  struct Case {
    RoomState first, second;
    int bubbles;
  };
  // Only an idle room counts as free: a dirty one does not, so occupied plus dirty brings the
  // bubble, while dirty plus idle does not.
  for (const Case& c : {Case{RoomState::Occupied, RoomState::Dirt, 1}, Case{RoomState::Dirt, RoomState::Idle, 0}}) {
    rooms[0]->state = c.first;
    rooms[1]->state = c.second;
    CustomerController* g = WaitingInLine(CustomerState::PreCheckIn);
    factory->OnSelectCheckInLine();
    EXPECT_EQ(Bubbles(), c.bubbles);
    EXPECT_TRUE(rooms[0]->focusShown && rooms[1]->focusShown) << "the rooms light up all the same";
    EXPECT_EQ(factory->ActiveCustomer(), g);
    // Lets the first case's bubble go, since the second expects none. Removing the guest then
    // leaves the line empty for the next one.
    RunFor(2.5);
    Destroy(&g->gameObject());
    Frames(1);
  }
}

TEST_F(Reception, TheClerkGreetsFromItsPostTowardsTheGuest) {
  struct Case {
    Vec3 clerkAt;
    float guestX;
    bool greets, flipped;
  };
  // The post is clerkPos, (1, 1, 0). Standing there the clerk greets, flipped for a guest on its
  // right (x 3) and unflipped on its left (x -3); at x 1.5 it is off its post and stays silent.
  for (const Case& c :
       {Case{{1, 1, 0}, 3, true, true}, Case{{1, 1, 0}, -3, true, false}, Case{{1.5f, 1, 0}, 3, false, false}}) {
    SCOPED_TRACE(c.guestX);
    clerk->transform().SetPosition(c.clerkAt);
    while (clerk->CanPopCommand()) clerk->PopCommand();
    bus->SendMessage(Message(PellMessageType::OnCustomerCheckin, {std::any(Vec3(c.guestX, 0, 0))}));
    if (!c.greets) {
      EXPECT_FALSE(clerk->CanPopCommand());
      continue;
    }
    ASSERT_TRUE(clerk->CanPopCommand());
    // The greeting is queued as two commands, an empty one and then the animation, so both are
    // popped to reach the one that matters.
    CommandPtr first = clerk->PopCommand();
    CommandPtr second = clerk->PopCommand();
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(std::dynamic_pointer_cast<NullCommand>(first));
    auto greet = std::dynamic_pointer_cast<AnimateCommand>(second);
    ASSERT_TRUE(greet);
    EXPECT_EQ(greet->anim, "Greet");
    EXPECT_EQ(greet->isFlip, c.flipped);
  }
}

TEST_F(Reception, TheFrontGuestOfEachLineShowsWhatItWants) {
  // The game start is announced before any guest joins a line.
  bus->SendMessage(Message(PellMessageType::OnGameStart));
  CustomerController* in = WaitingInLine(CustomerState::PreCheckIn);
  CustomerController* out = WaitingInLine(CustomerState::PreCheckOut);
  Frames(1);
  ASSERT_TRUE(in->activeProp && out->activeProp);
  EXPECT_EQ(in->activeProp->FoodId(), 1201) << "the room it asks for";
  EXPECT_EQ(out->activeProp->FoodId(), 190) << "the bill";
  const Vec3 clock = in->clockFront->transform().position();
  const Vec3 sign = in->activeProp->transform().position();
  EXPECT_FLOAT_EQ(sign.x, clock.x);
  EXPECT_FLOAT_EQ(sign.y, clock.y);
  EXPECT_FLOAT_EQ(sign.z, clock.z - 0.01f) << "just in front of the clock";

  HotelProduct* shown = in->activeProp.Get();
  // A request made while a sign is up is ignored, so the bill does not replace the room.
  in->SpawnProductById(190);
  EXPECT_EQ(in->activeProp.Get(), shown) << "one sign at a time";

  // Out of patience, the sign goes back to the pool.
  RunFor(23);
  // The guest lets go of the sign first; the object is checked under the factory only after a
  // further moment.
  EXPECT_FALSE(in->activeProp);
  RunFor(0.2);
  EXPECT_EQ(&shown->gameObject().parent()->transform, &products->transform());
}

TEST_F(Reception, TheOrderCommandHandsTheGuestToItsRoom) {
  CustomerController* g = SpawnGuest();
  g->customerData.totalOrder = 0;
  OrderCommand order(rooms[0]);
  EXPECT_EQ(order.name, "Order");
  order.Execute(&g->gameObject());
  // Execute finishes within the call, so the handover can be checked without stepping a frame.
  EXPECT_TRUE(order.IsCompleted());
  EXPECT_EQ(rooms[0]->currentCustomer.Get(), g);
  EXPECT_FALSE(g->navAgent) << "no agent in this test; the room switches the guest's off";
}

TEST_F(Reception, TheCoinBoostMarksTheGuestsCoinText) {
  for (bool boosted : {true, false}) {
    // The boost list and both materials are set before the message, because the guest picks its
    // look when play is announced.
    levels->boosts = boosted ? std::vector<BoostType>{BoostType::DoubleCoin} : std::vector<BoostType>{};
    CustomerController* g = SpawnGuest();
    g->coinTextMatNormal = "coin";
    g->coinTextMatBoost = "coin_gold";
    bus->SendMessage(Message(PellMessageType::OnGamePlay));
    EXPECT_EQ(g->coinBoost->activeSelf(), boosted);
    EXPECT_EQ(g->coinTextObj->GetComponent<Text>()->material, boosted ? "coin_gold" : "coin");
    Destroy(&g->gameObject());
    Frames(1);
  }
}

}  // namespace
}  // namespace hotel::test
