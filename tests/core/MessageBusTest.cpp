/*
 * Tests the message bus, the notification component that announces a finished tutorial, and the
 * one-shot game events built on the bus. Listeners write "name:type" into the journal inherited
 * from WorldTest, so the order and number of deliveries can be compared as a list of lines. Taking
 * the journal also empties it, and each comparison covers what was sent since the last one. The
 * GameEvents fixture adds an in-memory TutorialRecords in place of the save, to show which events
 * are recorded and how often.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/MessageManager.h"
#include "core/TutorialCompleteNotification.h"
#include "data/TutorialRecords.h"
#include "platform/KeyValueStorage.h"
#include "support/World.h"

namespace hotel::test {
namespace {

using Lines = std::vector<std::string>;

struct Listener : IMessageHandle {
  Journal* j;
  std::string name;
  // Runs after the journal line is written, so a listener that removes itself here is still
  // recorded for the message that made it do so. The hooks let a test change the subscriptions in
  // the middle of a delivery.
  std::function<void(Listener&)> onHandle;
  Listener(Journal* jj, std::string n) : j(jj), name(std::move(n)) {}
  void Handle(const Message& m) override {
    j->Add(name + ":" + PellMessageTypeName(m.type));
    if (onHandle) onHandle(*this);
  }
};

class MessageBus : public WorldTest {
 protected:
  MessageManager* bus = Make("MessageManager")->AddComponent<MessageManager>();
};

TEST_F(MessageBus, NewestSubscriberHearsFirstAndDuplicatesAreIgnored) {
  Listener a(&j, "A"), b(&j, "B");
  bus->AddSubcriber(PellMessageType::OnGameStart, &a);
  bus->AddSubcriber(PellMessageType::OnGameStart, &b);
  // A is subscribed already. The second request must neither add it again nor move it to the
  // front, so the order stays B, then A.
  bus->AddSubcriber(PellMessageType::OnGameStart, &a);
  bus->SendMessage(Message(PellMessageType::OnGameStart, {std::vector<int>{0, 2}}));
  EXPECT_EQ(j.Take(), (Lines{"B:OnGameStart", "A:OnGameStart"}));
  bus->SendMessage(Message(PellMessageType::OnGameEnd));
  EXPECT_TRUE(j.Take().empty()) << "a type nobody listens to is dropped";
  bus->RemoveSubcriber(PellMessageType::OnGameEnd, &a);  // not subscribed there: nothing happens
  bus->RemoveSubcriber(PellMessageType::OnGameStart, &b);
  bus->SendMessage(Message(PellMessageType::OnGameStart));
  EXPECT_EQ(j.Take(), (Lines{"A:OnGameStart"}));
}

TEST_F(MessageBus, HandlersMayLeaveDuringDeliveryWithoutDisturbingTheWalk) {
  Listener a(&j, "A"), b(&j, "B"), c(&j, "C");
  for (auto* l : {&a, &b, &c}) bus->AddSubcriber(PellMessageType::OnGamePlay, l);
  // C was added last and hears first. Its leaving shortens the list under the walk, and B and A
  // must still be reached.
  c.onHandle = [&](Listener& self) { bus->RemoveSubcriber(PellMessageType::OnGamePlay, &self); };
  bus->SendMessage(Message(PellMessageType::OnGamePlay));
  EXPECT_EQ(j.Take(), (Lines{"C:OnGamePlay", "B:OnGamePlay", "A:OnGamePlay"}));
  // One that removes the others as well cannot make the walk fail.
  b.onHandle = [&](Listener&) {
    bus->RemoveSubcriber(PellMessageType::OnGamePlay, &a);
    bus->RemoveSubcriber(PellMessageType::OnGamePlay, &b);
  };
  // C left during the previous send, so B is now first. It removes A before A's turn, and A must
  // hear nothing.
  bus->SendMessage(Message(PellMessageType::OnGamePlay));
  EXPECT_EQ(j.Take(), (Lines{"B:OnGamePlay"}));
}

TEST_F(MessageBus, DeliveryWalksTheListAsItStoodWhenTheMessageWasSent) {
  Listener a(&j, "A"), b(&j, "B"), c(&j, "C"), late(&j, "late");
  for (auto* l : {&a, &b, &c}) bus->AddSubcriber(PellMessageType::OnGameEnd, l);
  // C hears first and removes A, which comes before it in the list.
  c.onHandle = [&](Listener&) {
    // The list is A, B, C and the walk stands at C, the last place. After these two calls it is B,
    // C, late, so a walk stepping down by index through the live list would meet C a second time.
    // Late must wait for the next message.
    bus->RemoveSubcriber(PellMessageType::OnGameEnd, &a);
    bus->AddSubcriber(PellMessageType::OnGameEnd, &late);
  };
  bus->SendMessage(Message(PellMessageType::OnGameEnd));
  EXPECT_EQ(j.Take(), (Lines{"C:OnGameEnd", "B:OnGameEnd"})) << "nobody twice; the removed one not at all";
  // The hook is switched off so that the second send delivers without changing the list again.
  c.onHandle = nullptr;
  bus->SendMessage(Message(PellMessageType::OnGameEnd));
  EXPECT_EQ(j.Take(), (Lines{"late:OnGameEnd", "C:OnGameEnd", "B:OnGameEnd"})) << "one added meanwhile hears the next";

  // A handler that sends again is delivered in full before the outer walk goes on.
  Listener x(&j, "X"), y(&j, "Y");
  bus->AddSubcriber(PellMessageType::OnDataChange, &x);
  bus->AddSubcriber(PellMessageType::OnDataChange, &y);
  bus->AddSubcriber(PellMessageType::OnGamePause, &x);
  bool sent = false;
  y.onHandle = [&](Listener&) {
    // The flag lets the hook act once, so a repeated call could not start another round of
    // sending.
    if (std::exchange(sent, true)) return;
    bus->SendMessage(Message(PellMessageType::OnGamePause));
    // X hears the pause message first, because the inner send finishes before this line. It is
    // then removed from the outer message's list, and so the expected journal has no
    // "X:OnDataChange".
    bus->RemoveSubcriber(PellMessageType::OnDataChange, &x);
  };
  bus->SendMessage(Message(PellMessageType::OnDataChange));
  EXPECT_EQ(j.Take(), (Lines{"Y:OnDataChange", "X:OnGamePause"}));
}

TEST_F(MessageBus, ASubscriberThatDiesWithoutLeavingIsNeverCalled) {
  auto gone = std::make_unique<Listener>(&j, "gone");
  Listener stays(&j, "stays");
  bus->AddSubcriber(PellMessageType::OnDataChange, &stays);
  bus->AddSubcriber(PellMessageType::OnDataChange, gone.get());
  // Destroyed without unsubscribing. It was added last and would be called first, so the bus has
  // to recognise a dead subscriber before calling it.
  gone.reset();
  bus->SendMessage(Message(PellMessageType::OnDataChange));
  EXPECT_EQ(j.Take(), (Lines{"stays:OnDataChange"}));
}

TEST_F(MessageBus, DelayedMessagesWaitForGameTimeAndHoldWhileTheTimeScaleIsZero) {
  Listener a(&j, "A");
  bus->AddSubcriber(PellMessageType::OnCustomerOrder, &a);
  Time::SetTimeScale(0);
  // Sent while the time scale is zero. These 120 frames must not count towards the delay of 0.5
  // seconds of game time.
  bus->SendMessageWithDelay(Message(PellMessageType::OnCustomerOrder, {std::vector<int>{1201}}), 0.5f);
  Frames(120);
  EXPECT_TRUE(j.lines.empty());
  Time::SetTimeScale(1);
  // At 60 frames per second half a second is 30 frames. Nothing may arrive after 29, and the
  // message must be there after 31, which leaves a frame of tolerance on either side.
  Frames(29);
  EXPECT_TRUE(j.lines.empty());
  Frames(2);
  EXPECT_EQ(j.Take(), (Lines{"A:OnCustomerOrder"}));
}

TEST_F(MessageBus, TheFirstManagerStaysAndLaterOnesRemoveThemselves) {
  EXPECT_EQ(MessageManager::Instance(), bus);
  auto* second = Make("Another")->AddComponent<MessageManager>();
  // A Ref turns false once its object is destroyed, so it can be tested after the object is gone
  // where a plain pointer could not.
  Ref<GameObject> secondObject = &second->gameObject();
  Frames(1);
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(MessageManager::Instance(), bus);
  // The manager's object has moved to the persistent scene, so loading another scene does not take
  // the bus away.
  EXPECT_EQ(bus->gameObject().scene(), &engine.Scenes().PersistentScene());
}

TEST_F(MessageBus, TutorialCompleteNotificationAnnouncesAndSwitchesOff) {
  Listener a(&j, "A");
  bus->AddSubcriber(PellMessageType::OnCompleteTutorial, &a);
  auto* overlay = Make("Overlay");
  auto* end = overlay->CreateChild("End");
  // Switched off before the component is added, so that adding it announces nothing and the first
  // activation below is the first announcement.
  end->SetActive(false);
  end->AddComponent<TutorialCompleteNotification>();
  end->SetActive(true);
  EXPECT_EQ(j.Take(), (Lines{"A:OnCompleteTutorial"}));
  // The object switches itself off while being enabled, which is what allows the next
  // SetActive(true) to count as a fresh activation.
  EXPECT_FALSE(end->activeSelf());
  end->SetActive(true);
  EXPECT_EQ(j.Take(), (Lines{"A:OnCompleteTutorial"})) << "every time it is enabled";
}

// ---- one-shot events ----

struct FakeRecords : TutorialRecords {
  std::vector<int> ids;
  // Counts writes separately from the ids, to tell a second write of the same id from none at all.
  int saves = 0;
  bool HasTutorial(int id) const override { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
  void AddTutorialAndSave(int id) override {
    ids.push_back(id);
    ++saves;
  }
};

// Completes on the first message of its type.
struct OnceEvent : GameEvent {
  int heard = 0;
  void Reset() override { isCompleted = false; }
  // Takes the completed state from the records, so an event finished in an earlier session does
  // not start listening again.
  void Load() override {
    if (SavedAsCompleted()) isCompleted = true;
  }
  void Handle(const Message&) override {
    ++heard;
    isCompleted = true;
    // Leaves the bus from inside a delivery, which relies on the bus allowing handlers to
    // unsubscribe during the walk.
    UnRegister();
  }
};

class GameEvents : public MessageBus {
 protected:
  GameEvents() { TutorialRecords::SetCurrent(&records); }
  // The body runs before the records member is destroyed, so the global pointer is cleared while
  // it still points to a live object.
  ~GameEvents() override { TutorialRecords::SetCurrent(nullptr); }
  std::shared_ptr<OnceEvent> Event(int id, PellMessageType type) {
    auto e = std::make_shared<OnceEvent>();
    e->id = id;
    e->messageType = type;
    return e;
  }
  FakeRecords records;
};

TEST_F(GameEvents, EachEventFiresOncePerPlayerAndIsRecordedOnce) {
  auto* manager = Make("EventManager")->AddComponent<EventManager>();
  auto first = Event(1, PellMessageType::OnGameStart);
  auto done = Event(2, PellMessageType::OnGameStart);
  // Event 2 is in the records before the manager starts, as it would be for a returning player.
  records.ids = {2};
  manager->registerEvents = {first, done};
  manager->InitiateGameEvent();
  manager->InitiateGameEvent();  // a second call subscribes nothing twice
  bus->SendMessage(Message(PellMessageType::OnGameStart));
  bus->SendMessage(Message(PellMessageType::OnGameStart));
  EXPECT_EQ(first->heard, 1);
  EXPECT_EQ(done->heard, 0) << "completed in the save: never listens";
  EXPECT_TRUE(done->isCompleted);
  // The 2 was there from the start and the 1 is appended when the first event completes, which
  // makes one save in all.
  EXPECT_EQ(records.ids, (std::vector<int>{2, 1}));
  EXPECT_EQ(records.saves, 1);
  first->Save();
  EXPECT_EQ(records.saves, 1) << "an id already recorded does not rewrite the save";
}

TEST_F(GameEvents, FirstRunResetsEveryEventOnceAndOrderIsById) {
  // Removing the key makes this count as the first run, on which the events are reset.
  engine.Storage().DeleteKey("FirstTimeInitGameEvent");
  auto* o = Make("Events");
  // The object stays inactive until registerEvents is filled, because the manager does its
  // registration when it becomes active.
  o->SetActive(false);
  auto* manager = o->AddComponent<EventManager>();
  auto e = Event(5, PellMessageType::OnFullHand);
  // Starts as completed so that the reset has something visible to undo.
  e->isCompleted = true;
  manager->registerEvents = {e};
  o->SetActive(true);  // registers
  EXPECT_FALSE(e->isCompleted);
  EXPECT_EQ(engine.Storage().GetInt("FirstTimeInitGameEvent"), 1);
  EXPECT_TRUE(bus->subcribers[PellMessageType::OnFullHand].empty()) << "nothing listens before the save loads";

  auto lower = Event(3, PellMessageType::OnFullHand);
  // Events are ordered by id, 5 after 3, and an event compares greater than null.
  EXPECT_GT(e->CompareTo(lower.get()), 0);
  EXPECT_LT(lower->CompareTo(e.get()), 0);
  EXPECT_GT(e->CompareTo(nullptr), 0);
}

}  // namespace
}  // namespace hotel::test
