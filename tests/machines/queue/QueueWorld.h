/*
 * Builds a small test world for machines that guests queue at: a floor to walk on, machine, item
 * and price records, a customer factory and walking guests. The constructor fills in the records;
 * the Add functions then place machines, and AddFactory comes after them. A test starts the level,
 * hands guests to a machine and moves game time on with RunUntil, Tap or Work, reading results
 * through the small query helpers. The customer machines are tied to the same reception desk
 * through its id.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/CustomerFactory.h"
#include "machines/Fireplace.h"
#include "machines/FloatStorage.h"
#include "machines/FlowerGarden.h"
#include "machines/MachineWorld.h"
#include "machines/SouvenirRefillMachine.h"
#include "machines/SouvenirStall.h"
#include "machines/Taxi.h"
#include "machines/TaxiMachine.h"
#include "machines/WelcomeGate.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"

namespace hotel::test {

// The machine world with a floor to walk on, guests that walk, and the reception's
// customer factory: enough to follow a guest through a queue service and on.
class QueueWorld : public MachineWorld {
 public:
  static constexpr int kDesk = 2301;  // reception desk: green phase of every line wait
  static constexpr float kDeskGreen = 5;
  static constexpr int kGateId = 2302, kGateFee = 2100;
  static constexpr int kFireId = 2303, kFireFee = 2110, kLogs = 2111;
  static constexpr int kGardenId = 2304, kFlowers = 3600;
  static constexpr int kStallId = 2305, kSouvenir = 2120, kStock = 2121;
  static constexpr int kFloatId = 2306, kFloat = 4700;
  static constexpr int kTaxiId = 2307, kRide = 2600;
  static constexpr int kRefillId = 2308;

 protected:
  QueueWorld() {
    registry.Register<RoundClockController>("RoundClockController");
    registry.Register<Taxi>("Taxi");
    // The floor is a 40 by 20 rectangle centred on the origin. The fixed points and default
    // machine places used below lie inside it, out to x = 19 for the taxi's entry, so moving one
    // of them past an edge would put it off the floor.
    NavPolygon floor{{-20, -10}, {20, -10}, {20, 10}, {-20, 10}};
    EXPECT_TRUE(NavigationSystem::Of(engine)->Build({floor}, {}));
    SetLevel(5);  // guests of the first two levels never run out of patience
    AddMachineData(kDesk, 1, {kDeskGreen, 3});
    // The paid items have different values (3, 4, 6, 7, 8 and 9), so a coin total points to the
    // item that earned it. The gate tests rely on the 3: three guests passing make 9.
    AddIngredient(kGateFee, 3);
    AddIngredient(kFireFee, 4);
    AddIngredient(kSouvenir, 6);
    AddIngredient(kFlowers, 7);
    AddIngredient(kFloat, 8);
    AddIngredient(kRide, 9);
    AddItem(kGateFee, {kGateFee});
    AddItem(kFireFee, {kFireFee});
    AddItem(kSouvenir, {kSouvenir});
    AddItem(kFlowers, {kFlowers});
    AddItem(kFloat, {kFloat});
    AddItem(kRide, {kRide});
    // The supplies are registered without naming an ingredient, unlike the paid items above.
    AddItem(kLogs);
    AddItem(kStock);
    AddItem(1100);
    AddFactories();
    AddAssistant();
    // AddFire looks this template up by name, so it must be in the library before a fireplace is
    // made.
    library->Add("WarmUpClock", WarmUpClockJson());
  }

  // ---- the reception ----

  // The factory finds the hand-over machines when it is enabled: make it after them.
  CustomerFactory* AddFactory() {
    GameObject* obj = Make("CustomerFactory");
    // The object stays inactive while the component is attached and filled in, so that enabling it
    // at the end finds the desk id and the positions already set.
    obj->SetActive(false);
    factory = obj->AddComponent<CustomerFactory>();
    factory->receiptTableId = kDesk;
    factory->spawnPos = {-15, 0, 0};
    factory->disposePos = {-18, 0, 0};
    factory->targetPos = {0, 6, 0};
    factory->targetOutPos = {4, 6, 0};
    factory->clerkPos = {2, 8, 0};
    obj->SetActive(true);
    return factory;
  }
  // Both line queries read through the factory pointer, so they may be called only after
  // AddFactory.
  bool InCheckInLine(CustomerController* g) const { return Listed(factory->queueCustomers, g); }
  bool InCheckOutLine(CustomerController* g) const { return Listed(factory->queueOutCustomers, g); }
  // Matches by identity, not by guest data. Tests also use it on a machine's own queue and waiting
  // lists.
  static bool Listed(const std::vector<Ref<CustomerController>>& list, const CustomerController* g) {
    for (auto& r : list)
      if (r.Get() == g) return true;
    return false;
  }

  // ---- guests ----

  // A guest that walks, with a ring long enough for the longest scripts.
  CustomerController* AddWalker(Vec3 at, CustomerData data = {}) {
    // The counter is raised first, and the same number then goes into the names of both clocks, so
    // the objects of several guests can be told apart.
    GameObject* obj = Make("Walker" + std::to_string(++guestCount));
    // Inactive until everything is attached: the ring length, animator, clocks and customer data
    // must be in place when the guest is switched on.
    obj->SetActive(false);
    obj->transform.localPosition = at;
    GameObject* skeleton = obj->CreateChild("Skeleton");
    auto* anim = skeleton->AddComponent<SkeletonAnimation>();
    anim->states = Loops({"Idle", "Run", "Rest"}, {"Call", "Bored", "Mad", "Like", "Leave", "Talk"});
    obj->AddComponent<NavMeshAgent>()->speed = 4;
    auto* g = obj->AddComponent<CustomerController>();
    g->commandLength = 5;
    g->characterAnimator = anim;
    g->clockBack = AddClock("WalkerClockBack" + std::to_string(guestCount));
    g->clockFront = AddClock("WalkerClockFront" + std::to_string(guestCount));
    // As children of the guest, the clocks move along with it.
    g->clockBack->gameObject().SetParent(obj);
    g->clockFront->gameObject().SetParent(obj);
    g->customerData = data;
    obj->SetActive(true);
    return g;
  }
  static Vec3 At(const CustomerController* g) { return g->transform().position(); }
  static float Turn(CustomerController* g) { return g->SpineTransform()->localRotationY; }
  // The command the guest's ring will run next (or the one `ahead` of it).
  static Command* Pending(CustomerController* g, int ahead = 0) {
    // The commands form a ring, so the index wraps: with 5 slots, firstIndex 4 and ahead 1, the
    // slot read is (4 + 1) % 5 = 0. An empty ring gives null, which also avoids a modulo by zero.
    // The pointer returned is still owned by the ring.
    const int n = static_cast<int>(g->commands.size());
    return n ? g->commands[static_cast<std::size_t>((g->firstIndex + ahead) % n)].get() : nullptr;
  }
  static Vec3 FirstMoveTarget(CustomerController* g) {
    // The cast gives null both for an empty slot and for a command of another kind. The fallback
    // point is far off the floor, so comparing it with a real target fails instead of matching by
    // accident.
    auto* move = dynamic_cast<MoveCommand*>(Pending(g));
    return move ? move->target : Vec3{-999, -999, -999};
  }
  // Whether the guest shows the picture of `id` over it.
  static bool Shows(CustomerController* g, int id) {
    HotelProduct* p = g->activeProp.Get();
    return p && p->FoodId() == id;
  }
  // A guest marked for destruction already counts as gone, even while its object still exists. The
  // parameter is a Ref because a raw pointer could not tell that the guest has been deleted.
  bool Gone(const Ref<CustomerController>& g) const { return !g || g->gameObject().destroyQueued(); }
  // Game time until `done` holds (at most `limit` seconds); false when it never did.
  bool RunUntil(const std::function<bool()>& done, double limit = 30) {
    // The condition is tested before each frame, so one that already holds costs no game time.
    // With a limit of 10 starting at time 4, the loop gives up at the first frame past 14 where
    // the condition is still false.
    const double until = Time::time() + limit;
    while (!done()) {
      if (Time::time() > until) return false;
      Frames(1);
    }
    return true;
  }
  int OrderMessages() const { return log.Count(PellMessageType::OnCustomerOrder); }
  int LastOrderedItem() const {
    // Searches from the newest message back and skips orders that name more or fewer than one
    // item, so the result is the latest single-item order, which may not be the latest order.
    // Without one it is 0.
    for (auto it = log.heard.rbegin(); it != log.heard.rend(); ++it)
      if (it->type == PellMessageType::OnCustomerOrder)
        if (auto* ids = it->Item<std::vector<int>>(0); ids && ids->size() == 1) return ids->front();
    return 0;
  }

  // ---- machines ----

  GameObject* Place(const std::string& name, Vec3 at) {
    GameObject* p = Make(name);
    p->transform.localPosition = at;
    return p;
  }
  GameObject* Pictures(const std::string& name, int count) {
    GameObject* p = Make(name);
    for (int i = 0; i < count; ++i) p->CreateChild("Picture" + std::to_string(i));
    return p;
  }
  // Counts the children whose own active flag is set, the counterpart of Pictures for reading how
  // much stock is on show.
  static int Shown(GameObject* pictures) {
    int n = 0;
    for (auto& c : pictures->children()) n += c->activeSelf();
    return n;
  }

  // The open times go into the machine record, and the gate later reports the one in force as
  // timeActiveMax. The head of the line is one unit to the left: a gate at (-4, 0) has its guests
  // stop at (-5, 0).
  WelcomeGate* AddGate(Vec3 at = {-4, 0, 0}, std::vector<int> openTimes = {8, 8, 8}) {
    AddMachineData(kGateId, 1, {2, 2, 2}, openTimes);
    return AddMachine<WelcomeGate>("Gate", kGateId, at, [this, at](WelcomeGate& g) {
      g.itemId = kGateFee;
      g.receiptTableId = kDesk;
      g.queueTarget = Place("GateHead", at + Vec3(-1, 0, 0));
      g.clock = AddClock("GateClock");
      auto* anim = Make("GateAnim")->AddComponent<Animator>();
      anim->states = Loops({"Idle", "Work"}, {});
      g.gate = anim;
    });
  }
  // Makes only the station's side. The caller must set refillMachine once the machine it supplies
  // exists.
  SouvenirRefillMachine* AddStation(int supply, Vec3 at) {
    AddMachineData(kRefillId, 1, {1});
    return AddMachine<SouvenirRefillMachine>("Station", kRefillId, at,
                                             [supply](SouvenirRefillMachine& r) { r.itemId = supply; });
  }
  Fireplace* AddFire(Vec3 at = {-4, 0, 0}, float burnSeconds = 10) {
    // The burn time is written to the record before the fireplace is made.
    AddMachineData(kFireId, 1, {2}).activeTimes = {burnSeconds};
    // The station comes first because the fireplace's setup below stores it as its refiller.
    station = AddStation(kLogs, at + Vec3(0, 2, 0));
    logs = Pictures("Logs", 3);
    auto* fire = AddMachine<Fireplace>("Fire", kFireId, at, [this, at](Fireplace& f) {
      f.itemId = kFireFee;
      f.receiptTableId = kDesk;
      f.queueTarget = Place("FireHead", at + Vec3(-1, 0, 0));
      f.freezeColor = Color(0.5f, 0.7f, 1, 1);
      f.activeClock = AddClock("FireClock");
      f.items = logs;
      f.refiller = station;
      f.warmUpClock = library->Find("WarmUpClock");
      auto* anim = Make("FireAnim")->AddComponent<SkeletonAnimation>();
      anim->states = Loops({"Idle", "Work"}, {});
      f.mecanimController = anim;
    });
    // The link back has to wait until here, as the fireplace did not exist when the station was
    // made.
    station->refillMachine = static_cast<IRefillMachine*>(fire);
    return fire;
  }
  FlowerGarden* AddGarden(Vec3 at = {4, 0, 0}) {
    AddMachineData(kGardenId, 1, {2});
    return AddMachine<FlowerGarden>("Garden", kGardenId, at, [this, at](FlowerGarden& g) {
      g.receiptTableId = kDesk;
      // The line's head is to the right here, at (5, 0) for the default place, while the gate,
      // fire and stall have theirs on the left.
      g.queueTarget = Place("GardenHead", at + Vec3(1, 0, 0));
    });
  }
  SouvenirStall* AddStall(Vec3 at = {4, 0, 0}, int stock = 3) {
    // The same number sets the stock in the record and the count of pictures below, which keeps
    // one picture for each piece.
    AddMachineData(kStallId, 1, {2}, {stock});
    station = AddStation(kStock, at + Vec3(0, 2, 0));
    souvenirs = Pictures("Souvenirs", stock);
    auto* stall = AddMachine<SouvenirStall>("Stall", kStallId, at, [this, at](SouvenirStall& s) {
      s.itemId = kSouvenir;
      s.receiptTableId = kDesk;
      s.queueTarget = Place("StallHead", at + Vec3(-1, 0, 0));
      s.items = souvenirs;
      s.refiller = station;
    });
    station->refillMachine = static_cast<IRefillMachine*>(stall);
    return stall;
  }
  FloatStorage* AddFloatStorage(Vec3 at = {8, 0, 0}) {
    AddMachineData(kFloatId, 1, {2});
    return AddMachine<FloatStorage>("Floats", kFloatId, at, [this, at](FloatStorage& f) {
      f.receiptTableId = kDesk;
      // The head is placed relative to the machine, (8, -2) by default, but the exit is a fixed
      // point that does not follow the machine.
      f.targetPos = Place("FloatsHead", at + Vec3(0, -2, 0));
      f.disposePos = Place("FloatsExit", {15, -5, 0});
    });
  }
  TaxiMachine* AddTaxiStand(Vec3 at = {8, 0, 0}, float taxiSpeed = 6) {
    AddMachineData(kTaxiId, 1, {2});
    // The template names its component by text, which works because the constructor registered
    // that name. The speed is part of the template, so it is chosen when the stand is added.
    library->Add("Taxi",
                 Json{{"name", "Taxi"}, {"components", Json::array({Json{{"type", "Taxi"}, {"speed", taxiSpeed}}})}});
    return AddMachine<TaxiMachine>("TaxiStand", kTaxiId, at, [this, at](TaxiMachine& t) {
      t.receiptTableId = kDesk;
      t.targetPos = Place("TaxiHead", at + Vec3(0, -2, 0));
      t.taxiTemplate = library->Find("Taxi");
      // Stop, entry and exit are fixed points on the line y = -6: the taxi has 7 units to cover
      // from x = 19 to 12, then 31 to x = -19.
      t.taxiWaitPos = Place("TaxiStop", {12, -6, 0});
      t.spawnPoint = Place("TaxiSpawn", {19, -6, 0});
      t.finalPoint = Place("TaxiAway", {-19, -6, 0});
    });
  }

  // The assistant's supply for a refill station, in hand.
  void Carry(int item) { Give(item); }
  // Two frames let the tap take effect: the gate test finds the assistant already in its work
  // animation right after this call.
  void Tap(MachineBase* m) {
    m->OnSelect();
    Frames(2);
  }
  // Taps and lets the assistant finish the work.
  void Work(MachineBase* m) {
    // Runs a little past the work time, so a timer that starts when the work ends has already lost
    // a fraction of a second on return. Tests therefore compare such timers with a tolerance.
    Tap(m);
    RunFor(m->workDuration + 0.2);
  }
  int PendingTasks() const {
    int n = 0;
    // Slots without a command hold null, so the size of the list would overstate the work left.
    for (auto& c : assistant->commands) n += c != nullptr;
    return n;
  }

  static Json WarmUpClockJson() {
    Json faces = Json::array();
    Json children = Json::array();
    for (int i = 0; i < 3; ++i) {
      // The component finds its faces by child name, so the list of faces and the children must be
      // built from the same strings, F0 to F2.
      const std::string face = "F" + std::to_string(i);
      faces.push_back(face);
      children.push_back({{"name", face}, {"active", false}});
    }
    return Json{{"name", "WarmUpClock"},
                {"components", Json::array({{{"type", "RoundClockController"}, {"clocks", faces}}})},
                {"children", children}};
  }

  CustomerFactory* factory = nullptr;
  // AddFire and AddStall both store their station here, so after using both in one test only the
  // later one can be reached through this field.
  SouvenirRefillMachine* station = nullptr;
  GameObject* logs = nullptr;
  GameObject* souvenirs = nullptr;
};

}  // namespace hotel::test
