/*
 * Builds a small level scene in code for the machine tests: the constructor loads the controllers
 * and clears their tables, and helpers then add rows, items, characters and machines. The order of
 * calls matters. Items come before AddFactories, which uses the templates added so far; the
 * assistant comes before AddMachine, which copies its pointer; level and table rows come before
 * the machine that reads them on waking. Characters, clocks and machines are assembled inactive
 * and switched on last, so their set-up finds its references filled in. Messages and game time
 * then drive the scene.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/MessageManager.h"
#include "data/DataController.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "data/PassHelperController.h"
#include "gameplay/AssistantCharacter.h"
#include "gameplay/CommandIndexTag.h"
#include "gameplay/CustomerController.h"
#include "gameplay/Food.h"
#include "gameplay/FoodFactory.h"
#include "gameplay/HotelProduct.h"
#include "gameplay/OrderFactory.h"
#include "gameplay/ProductFactory.h"
#include "gameplay/RoundClockController.h"
#include "machines/MachineBase.h"
#include "platform/ComponentRegistry.h"
#include "platform/KeyValueStorage.h"
#include "platform/Template.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Image.h"
#include "support/ItemTemplates.h"
#include "support/World.h"

namespace hotel::test {

// A level scene reduced to what the machines' rules need: the bus, the tables (set
// directly), a new save, the level session, the item factories, the assistant (without
// a navigation agent, so its moves end at once) and guests built in code.
class MachineWorld : public WorldTest {
 protected:
  static constexpr int kChapter = 1;

  MachineWorld() {
    // The item components are registered by name before any template that may use them is built.
    registry.Register<Food>("Food");
    registry.Register<HotelProduct>("HotelProduct");
    // Called for its effect on the library, which the following lines add to directly.
    Templates();
    library->Add("Burst", Json{{"name", "Burst"}});
    library->Add("Effect", Json{{"name", "Effect"}});
    library->Add("FullHandBubble", Json{{"name", "FullHandBubble"}});
    library->Add("BusyBubble", Json{{"name", "BusyBubble"}});
    AddBus();
    AddLevelTables();
    AddSave();
    AddSession();
    WaitForSave(3);  // tables load, a new game starts
    // Clearing follows the wait, because a load still running could put its own rows back over
    // those of a test.
    hotels->machinesData.clear();
    hotels->roomsData.clear();
    hotels->ingredientsData.clear();
    levels->boosts.clear();
    SetLevel(1);
    SetHelper(0, 0);
    // The save data is optional, and the lines below, like SetItemLevel, reach straight into it.
    if (!save->gameData) save->gameData.emplace();
    save->gameData->items.clear();
    save->gameData->lostCount = 0;
    // Upgrade flags live in this storage, so a leftover value would make Flag return something
    // other than -1 for an untouched machine.
    engine.Storage().DeleteAll();
    // The log subscribes to these types only, so a test that checks for another message has to add
    // it here.
    for (auto type :
         {PellMessageType::OnDoneLegitAction, PellMessageType::OnFullHand, PellMessageType::OnCustomerOrder,
          PellMessageType::OnCustomerCheckin, PellMessageType::OnDataChange, PellMessageType::OnTryDeliverNonThrowable})
      bus->AddSubcriber(type, &log);
    RecordSounds();
  }

  // ---- tables and save ----

  void SetLevel(int id) {
    LevelData level;
    level.chapter = kChapter;
    level.id = id;
    level.limitTime = 600;
    levels->currentLevel = level;
  }
  // Leaves exactly one helper row, with its id at the default, for the loss count of 0 set by the
  // constructor. A workTimeMult of 20 makes a 4 s job take 3.2 s.
  void SetHelper(int workTimeMult, int greenTimePlus) {
    HelperData row;
    row.workTimeMult = workTimeMult;
    row.greenTimePlus = greenTimePlus;
    helpers->passHelpers.passHelpers = {row};
  }
  // Updates the entry if the save has one and adds it otherwise, so repeated calls never leave two
  // entries for an id.
  void SetItemLevel(int id, int level) {
    if (ItemState* s = save->gameData->GetItem(id)) {
      s->level = level;
      return;
    }
    ItemState s;
    s.id = id;
    s.level = level;
    save->gameData->items.push_back(s);
  }
  // Also puts the item into the save at upgrade level 1. The returned reference points into a
  // vector, so use it before adding another machine row, which may move the storage.
  MachineData& AddMachineData(int id, int unlock, std::vector<float> workTimes,
                              std::vector<int> count = {1, 1, 1, 1, 1}) {
    MachineData d;
    d.id = id;
    d.unlock = unlock;
    // The longer list sets the number of upgrade steps: one work time with the default count of
    // five entries gives 5.
    d.upgradeDuration.assign(std::max(workTimes.size(), count.size()), 1);
    d.workTimes = std::move(workTimes);
    d.count = std::move(count);
    hotels->machinesData.push_back(d);
    SetItemLevel(id, 1);
    return hotels->machinesData.back();
  }
  // The number of upgrade steps follows checkIn alone. As with machines, the returned reference
  // may dangle once another room is added.
  RoomData& AddRoomData(int id, std::vector<int> checkIn, std::vector<int> checkout, std::vector<int> waits) {
    RoomData d;
    d.id = id;
    d.upgradeDuration.assign(checkIn.size(), 1);
    d.checkInRewards = std::move(checkIn);
    d.checkoutReward = std::move(checkout);
    d.ordersWaitTime = std::move(waits);
    hotels->roomsData.push_back(d);
    SetItemLevel(id, 1);
    return hotels->roomsData.back();
  }
  // An ingredient worth `gold` coins at level 1.
  void AddIngredient(int id, int gold) {
    IngredientData d;
    d.id = id;
    d.upgradeDuration = {1};
    d.golds = {gold};
    hotels->ingredientsData.push_back(d);
    SetItemLevel(id, 1);
  }
  // The default of -1 keeps a flag that was never written apart from one that was cleared to 0.
  int Flag(int id) { return engine.Storage().GetInt(std::to_string(id), -1); }
  void SetFlag(int id, int value) { engine.Storage().SetInt(std::to_string(id), value); }

  // ---- items ----

  // A carried item and its picture; its coins come from its ingredients.
  void AddItem(int id, std::vector<int> ingredients = {}, bool throwable = true) {
    // Items go into the same library as the effect templates, and the pointer has to be set before
    // Add uses it.
    items.library = library;
    items.Add(std::to_string(id), id, throwable, ingredients);
  }
  // The item factories with the items added so far, and the order sequence.
  void AddFactories() {
    foods = items.MakeFoodFactory(*scene);
    products = items.MakeProductFactory(*scene);
    orders = Make("OrderFactory")->AddComponent<OrderFactory>();
  }
  // Needs a current level. Call it before StartLevel, because the order factory builds its
  // sequence from these groups on the start message.
  void SetOrders(std::vector<std::vector<int>> groups, float interval = 0) {
    levels->currentLevel->orders.clear();
    for (auto& g : groups) {
      OrderData o;
      o.orderIds = g;
      levels->currentLevel->orders.push_back(o);
    }
    levels->currentLevel->orderInterval = interval;
  }

  // ---- characters ----

  AssistantCharacter* AddAssistant(Vec3 at = {0, -3, 0}) {
    GameObject* obj = Make("Assistant");
    obj->SetActive(false);
    obj->transform.localPosition = at;
    GameObject* left = obj->CreateChild("LeftHand");
    GameObject* right = obj->CreateChild("RightHand");
    GameObject* holder = obj->CreateChild("Bubble");
    holder->SetActive(false);
    GameObject* skeleton = obj->CreateChild("Skeleton");
    auto* anim = skeleton->AddComponent<SkeletonAnimation>();
    anim->states = Loops({"Idle", "Run", "Work"}, {"Fail", "Win", "Lose"});
    auto* a = obj->AddComponent<AssistantCharacter>();
    // Four slots hold two tasks of a move and a work each, which the tap tests rely on.
    a->commandLength = 4;
    a->hands = {left, right};
    a->bubble = holder;
    a->characterAnimator = anim;
    a->bubbleObject = {library->Find("FullHandBubble"), library->Find("BusyBubble")};
    a->errorHandClip.name = "error";
    a->workClip.name = "work";
    a->cleanClip.name = "clean";
    obj->SetActive(true);
    // The latest assistant becomes the current one; machines added earlier keep the pointer they
    // were given.
    assistant = a;
    return a;
  }
  // Looping states get true and play-once states false. The loops come first, so Idle heads each
  // list built in this fixture.
  static std::vector<AnimatorStateData> Loops(std::vector<std::string> loops, std::vector<std::string> once) {
    std::vector<AnimatorStateData> states;
    for (auto& n : loops) states.push_back({n, 1, true, ""});
    for (auto& n : once) states.push_back({n, 1, false, ""});
    return states;
  }
  std::string AssistantAnim() const {
    auto* s = assistant ? assistant->characterAnimator.Get() : nullptr;
    return s ? s->CurrentStateName() : std::string();
  }
  // Needs both the factories and the assistant. The result is null when no item could be spawned.
  // Whether the assistant took the item is not reported, so check Held when the hands may be full.
  Food* Give(int id) {
    Food* f = foods->SpawnFoodById(id, Make("Counter"));
    if (f) assistant->TakeItem(f);
    return f;
  }
  // Returns 0 for an empty hand. Valid indexes are 0 and 1, for the two hands set up in
  // AddAssistant.
  int Held(int hand) const {
    Food* f = assistant->handItems[static_cast<std::size_t>(hand)].Get();
    return f ? f->FoodId() : 0;
  }
  // Looks at direct children and skips those queued for destruction, which can still be in the
  // list until they are removed.
  int Bubbles(const std::string& name) const {
    int n = 0;
    for (auto& c : assistant->gameObject().children()) n += c->name == name && !c->destroyQueued();
    return n;
  }
  // The picture of item `id` shown over the assistant (the missing-item bubble).
  int MissingBubbles(int id) const {
    // Unlike Bubbles, this matches by item id and counts only children that are switched on.
    int n = 0;
    for (auto& c : assistant->gameObject().children())
      if (auto* p = c->GetComponent<HotelProduct>(); p && c->activeSelf() && p->FoodId() == id) ++n;
    return n;
  }

  CustomerController* AddGuest(CustomerData data, Vec3 at = {0, -2, 0}) {
    // The counter keeps names unique: the first guest is Guest1, with GuestClockBack1 and
    // GuestClockFront1.
    GameObject* obj = Make("Guest" + std::to_string(++guestCount));
    obj->SetActive(false);
    obj->transform.localPosition = at;
    GameObject* skeleton = obj->CreateChild("Skeleton");
    auto* anim = skeleton->AddComponent<SkeletonAnimation>();
    anim->states = Loops({"Idle", "Run", "Rest"}, {"Call", "Bored", "Mad", "Like", "Leave", "Talk"});
    auto* g = obj->AddComponent<CustomerController>();
    g->characterAnimator = anim;
    g->clockBack = AddClock("GuestClockBack" + std::to_string(guestCount));
    g->clockFront = AddClock("GuestClockFront" + std::to_string(guestCount));
    obj->SetActive(true);
    // The data is assigned after the guest has woken, so its set-up does not see these values.
    g->customerData = data;
    return g;
  }
  static std::string Anim(CustomerController* c) {
    auto* s = c ? c->characterAnimator.Get() : nullptr;
    return s ? s->CurrentStateName() : std::string();
  }

  // ---- machines ----

  // A round clock of three faces, each with its fill and its animator.
  RoundClockController* AddClock(const std::string& name) {
    GameObject* obj = Make(name);
    obj->SetActive(false);
    auto* clock = obj->AddComponent<RoundClockController>();
    // Face and fill are added in the same pass, so one index means the same face in both lists.
    // The faces start hidden, and it is left to the clock to show one.
    for (int i = 0; i < 3; ++i) {
      GameObject* face = obj->CreateChild("Face" + std::to_string(i));
      face->SetActive(false);
      auto* anim = face->AddComponent<Animator>();
      anim->states = Loops({"Idle"}, {"Appear", "Disappear"});
      clock->clocks.emplace_back(face);
      clock->clockFillLayers.emplace_back(face->AddComponent<Image>());
    }
    obj->SetActive(true);
    return clock;
  }

  // A machine as a scene file makes it: locked look (child 0), unlocked look (child 1),
  // its work spot, label and clocks; `setup` fills its own settings before it wakes.
  template <class T>
  T* AddMachine(const std::string& name, int id, Vec3 at, std::function<void(T&)> setup = {}) {
    GameObject* obj = Make(name);
    obj->SetActive(false);
    obj->transform.localPosition = at;
    // The order of these two children is fixed: LockedLook reads child 0 and UnlockedLook child 1.
    obj->CreateChild("Locked");
    obj->CreateChild("Unlocked");
    GameObject* spot = Make(name + "Spot");
    spot->transform.localPosition = at + Vec3(0, -1, 0);
    auto* m = obj->AddComponent<T>();
    m->id = id;
    // Copies the pointer as it is now, which is null if AddAssistant has not been called.
    m->character = assistant;
    m->target = spot;
    m->indexTag = Make(name + "Tag")->AddComponent<CommandIndexTag>();
    m->workClockNormal = AddClock(name + "Clock");
    m->workClockBoost = AddClock(name + "BoostClock");
    m->upgradeBurst = library->Find("Burst");
    // Runs after the common settings, so it can override them, and before activation, so the
    // machine wakes with its own item ids and places.
    if (setup) setup(*m);
    obj->SetActive(true);
    return m;
  }
  static bool LockedLook(MachineBase* m) { return m->gameObject().GetChild(0)->activeSelf(); }
  static bool UnlockedLook(MachineBase* m) { return m->gameObject().GetChild(1)->activeSelf(); }

  // A display place per upgrade level, each with `slots` item slots.
  std::vector<Ref<GameObject>> DisplayPlaces(const std::string& name, int levels, int slots) {
    std::vector<Ref<GameObject>> places;
    for (int l = 0; l < levels; ++l) {
      GameObject* p = Make(name + "Place" + std::to_string(l + 1));
      for (int s = 0; s < slots; ++s) p->CreateChild("Slot" + std::to_string(s));
      places.emplace_back(p);
    }
    return places;
  }

  // ---- flow ----

  void Send(PellMessageType t) { bus->SendMessage(Message(t)); }
  // The level's start as the session sends it.
  void StartLevel() {
    // Start comes first and play second. Machines ignore taps until play, and a resume after a
    // pause sends the play message alone.
    Send(PellMessageType::OnGameStart);
    Send(PellMessageType::OnGamePlay);
  }
  void RunFor(double seconds) { RunGameTime(seconds); }
  // Counts root objects only, so anything attached to a character or machine is missed. Objects
  // queued for destruction no longer count.
  int Count(const std::string& objectName) const {
    int n = 0;
    for (auto& r : scene->roots()) n += r->name == objectName && !r->destroyQueued();
    return n;
  }

  // The factories and the assistant stay null until AddFactories and AddAssistant are called, and
  // the helpers that use them mostly do not check.
  FoodFactory* foods = nullptr;
  ProductFactory* products = nullptr;
  OrderFactory* orders = nullptr;
  AssistantCharacter* assistant = nullptr;
  ItemTemplates items;
  BusLog log;
  int guestCount = 0;
};

}  // namespace hotel::test
