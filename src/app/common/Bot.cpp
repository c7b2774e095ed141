#include "app/common/Bot.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "app/common/TutorialTaps.h"
#include "core/GameController.h"
#include "data/LevelRules.h"
#include "gameplay/AssistantCharacter.h"
#include "gameplay/Command.h"
#include "gameplay/CommandIndexTag.h"
#include "gameplay/CustomerController.h"
#include "gameplay/CustomerFactory.h"
#include "gameplay/Food.h"
#include "gameplay/FoodFactory.h"
#include "gameplay/PatienceClock.h"
#include "machines/AutoCooker.h"
#include "machines/CheeseMachine.h"
#include "machines/CleanRoom.h"
#include "machines/Fireplace.h"
#include "machines/FlowerGarden.h"
#include "machines/FlowerPotRoom.h"
#include "machines/FlowerPotSpawn.h"
#include "machines/KebabMachine.h"
#include "machines/RestRoom.h"
#include "machines/SouvenirRefillMachine.h"
#include "machines/SouvenirStall.h"
#include "machines/TakeAwayMachine.h"
#include "machines/ToppingMachine.h"
#include "machines/TwoSidedQueueMachine.h"
#include "machines/WaterMachine.h"
#include "machines/WaterManualMachine.h"
#include "machines/WelcomeGate.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/selection/SelectionInput.h"

namespace hotel::app {
namespace {

class IdleBot : public Player {
 public:
  void OnFrame(LevelRunner&) override {}
};

// Every active component of a type, in scene order (the order a person scans a screen
// in, which decides between equal choices).
template <class T>
std::vector<T*> ScanScenes(Engine& engine) {
  std::vector<T*> out;
  for (Scene* s : engine.Scenes().LoadedScenes()) s->FindComponents(out);
  return out;
}

// The scene scan of one type, done again only when the engine's type index says that a
// component of that type was enabled, disabled or destroyed since.
template <class T>
class SceneList {
 public:
  const std::vector<T*>& Get(Engine& engine) {
    const std::uint64_t version = engine.ComponentsOfTypeVersion<T>();
    if (!scanned_ || version != version_) {
      list_ = ScanScenes<T>(engine);
      version_ = version;
      scanned_ = true;
    }
    return list_;
  }

 private:
  std::vector<T*> list_;
  std::uint64_t version_ = 0;
  bool scanned_ = false;
};

// What of the scene the bot keeps between decisions: one list per type it looks at.
struct Sight {
  SceneList<AssistantCharacter> assistants;
  SceneList<RestRoom> rooms;
  SceneList<WaterMachine> coolers;
  SceneList<KebabMachine> grills;
  SceneList<ToppingMachine> toppings;
  SceneList<CheeseMachine> presses;
  SceneList<WaterManualMachine> brewers;
  SceneList<AutoCooker> cookers;
  SceneList<TakeAwayMachine> counters;
  SceneList<CleanRoom> linens;
  SceneList<WelcomeGate> gates;
  SceneList<Fireplace> fires;
  SceneList<FlowerGarden> gardens;
  SceneList<SouvenirStall> stalls;
  SceneList<TwoSidedQueueMachine> stands;
  SceneList<SouvenirRefillMachine> refills;
  SceneList<FlowerPotSpawn> shelves;
  SceneList<FlowerPotRoom> windowPots;
};

// Machines a person can use now: on screen and open in this level.
template <class T>
void FindOpen(Engine& engine, SceneList<T>& seen, std::vector<T*>& out) {
  out.clear();
  for (T* m : seen.Get(engine))
    if (m->isMachineUnlocked && m->gameObject().activeInHierarchy()) out.push_back(m);
}

bool Contains(const std::vector<Ref<CustomerController>>& list, const CustomerController* c) {
  return std::any_of(list.begin(), list.end(), [&](auto& r) { return r.Get() == c; });
}

bool Has(const std::vector<int>& hands, int item) { return std::find(hands.begin(), hands.end(), item) != hands.end(); }

// Seconds of patience a guest has left: its clock while it waits, the whole of
// `fresh` while it is still on its way to the line.
float PatienceLeft(const CustomerController* c, float fresh) {
  if (!c || !c->IsWaiting()) return fresh;
  return PatienceClock{c->waitTimes}.Left(c->timeEslapse);
}

// The guest at the head of a queue machine's line, when it stands there waiting.
CustomerController* WaitingFront(const QueueMachine* m) {
  for (const auto& g : m->queueCustomers)
    if (CustomerController* c = g.Get()) return c->IsWaiting() && Contains(m->waitingCustomers, c) ? c : nullptr;
  return nullptr;
}

// What the bot can see on screen, gathered once per decision.
struct View {
  CustomerFactory* factory = nullptr;
  AssistantCharacter* assistant = nullptr;
  GameController* session = nullptr;
  std::vector<RestRoom*> rooms;
  std::vector<WaterMachine*> coolers;
  std::vector<KebabMachine*> grills;
  std::vector<ToppingMachine*> toppings;
  std::vector<CheeseMachine*> presses;
  std::vector<WaterManualMachine*> brewers;
  std::vector<AutoCooker*> cookers;
  std::vector<TakeAwayMachine*> counters;
  std::vector<CleanRoom*> linens;
  std::vector<WelcomeGate*> gates;
  std::vector<Fireplace*> fires;
  std::vector<FlowerGarden*> gardens;
  std::vector<SouvenirStall*> stalls;
  std::vector<TwoSidedQueueMachine*> stands;  // taxi stands and float storages
  std::vector<SouvenirRefillMachine*> refills;
  std::vector<FlowerPotSpawn*> shelves;
  std::vector<FlowerPotRoom*> windowPots;

  // Fills `v` again; its lists keep their memory from one decision to the next.
  static void Look(Engine& e, Sight& seen, View& v) {
    v.factory = CustomerFactory::TryInstance();
    v.session = GameController::TryInstance();
    v.assistant = nullptr;
    for (auto* a : seen.assistants.Get(e))
      if (!a->IsClerk() && a->gameObject().activeInHierarchy()) v.assistant = a;
    v.rooms.clear();
    for (auto* r : seen.rooms.Get(e))
      if (r->gameObject().activeInHierarchy()) v.rooms.push_back(r);
    FindOpen(e, seen.coolers, v.coolers);
    FindOpen(e, seen.grills, v.grills);
    FindOpen(e, seen.toppings, v.toppings);
    FindOpen(e, seen.presses, v.presses);
    FindOpen(e, seen.brewers, v.brewers);
    FindOpen(e, seen.cookers, v.cookers);
    // A take-away counter opens with the machine it serves.
    v.counters.clear();
    for (auto* m : seen.counters.Get(e)) {
      auto* source = dynamic_cast<MachineBase*>(m->productionMachine.Get());
      if (source && source->isMachineUnlocked && m->gameObject().activeInHierarchy()) v.counters.push_back(m);
    }
    FindOpen(e, seen.linens, v.linens);
    FindOpen(e, seen.gates, v.gates);
    FindOpen(e, seen.fires, v.fires);
    FindOpen(e, seen.gardens, v.gardens);
    FindOpen(e, seen.stalls, v.stalls);
    FindOpen(e, seen.stands, v.stands);
    FindOpen(e, seen.refills, v.refills);
    FindOpen(e, seen.shelves, v.shelves);
    FindOpen(e, seen.windowPots, v.windowPots);
  }

  bool ThrowingForbidden() const {
    if (!session) return true;
    return level_rules::HasCondition(session->currentLevel, ConditionKind::NothingThrownAway);
  }

  FlowerPotRoom* WindowPotOf(const RestRoom* room) const {
    for (auto* p : windowPots)
      if (p->room.Get() == room) return p;
    return nullptr;
  }

  SouvenirRefillMachine* StationFilling(const MachineBase* machine) const {
    for (auto* s : refills)
      if (dynamic_cast<MachineBase*>(s->refillMachine.Get()) == machine) return s;
    return nullptr;
  }

  // Whether the item can be put down somewhere other than a room: non-throwable items
  // (potted flowers) go back on an empty shelf place.
  FlowerPotSpawn* EmptyShelfFor(int item) const {
    for (auto* s : shelves)
      if (s->state == 0 && (s->freshItemId == item || s->rottenItemId == item)) return s;
    return nullptr;
  }
};

bool HoldsPot(const FlowerPotSpawn* s, int item) {
  const Food* pot = s->activeFood.Get();
  return s->state == 1 && pot && pot->FoodId() == item;
}

// One task the bot has given the assistant: where it goes and what it changes in hand.
struct Task {
  Ref<MachineBase> place;
  int takes = 0;  // item that ends in a hand (0 none)
  int gives = 0;  // item that leaves the hand (0 none)
};

// Something to do: tap `place` with `item` in hand (0: nothing to bring).
struct Need {
  MachineBase* place;
  int item;
  float urgency;          // seconds left, smaller first
  int takes = 0;          // what the tap puts into a hand
  bool freeHand = false;  // the tap needs a free hand
};

// Plays like a good player: serves the reception at once, sends the assistant to the
// most urgent order, dirty room or waiting line, fetches what is needed in as few trips
// as it can, and keeps the stocks that guests use up filled.
class PlanningBot : public Player {
 public:
  // A person's reaction time varies: each decision comes after a reaction time drawn
  // around `reactionFrames` (the bot's own generator, so the game's draws are untouched).
  PlanningBot(int reactionFrames, int maxQueuedTasks, std::uint64_t seed)
      : reactionFrames_(reactionFrames), maxQueued_(maxQueuedTasks), rng_(seed * 7919 + 17) {}

  void OnFrame(LevelRunner& runner) override {
    if (--wait_ > 0) return;
    wait_ = std::max(1, rng_.Range(reactionFrames_ / 2, reactionFrames_ * 3 / 2 + 1));
    if (TapTutorialStep(runner)) return;
    View& v = view_;
    View::Look(runner.engine(), sight_, v);
    if (!v.factory || !v.assistant) return;
    ServeReception(runner, v);
    ForgetFinishedTasks(v);
    PlanAssistant(runner, v);
  }

  bool AnswerSecondChance(LevelRunner&) override { return false; }

 private:
  bool assistantBusy(const View& v) const {
    auto& a = *v.assistant;
    return a.HasAnyCommand() || (a.activeCommand && !a.activeCommand->IsCompleted());
  }

  // A place's number label goes away when the assistant starts working there; a task
  // is over once its label is gone and the assistant is no longer at that work.
  void ForgetFinishedTasks(const View& v) {
    if (!assistantBusy(v)) {
      planned_.clear();
      return;
    }
    const auto* work = dynamic_cast<const WorkCommand*>(v.assistant->activeCommand.get());
    const bool working = work && !v.assistant->activeCommand->IsCompleted();
    std::size_t labelled = 0;
    while (labelled < planned_.size() && !LabelShown(planned_[labelled].place.Get())) ++labelled;
    // The last unlabelled task may be the one being worked on now.
    const std::size_t done = working && labelled > 0 ? labelled - 1 : labelled;
    planned_.erase(planned_.begin(), planned_.begin() + static_cast<std::ptrdiff_t>(done));
  }

  static bool LabelShown(const MachineBase* m) { return m && m->indexTag && m->indexTag->gameObject().activeSelf(); }

  static bool Tap(LevelRunner& runner, MachineBase* m) {
    return m && SelectionInput::Of(runner.engine())->SelectObject(&m->gameObject());
  }

  void ServeReception(LevelRunner& runner, const View& v) {
    CustomerFactory& f = *v.factory;
    if (pendingRoom_ != 0) {
      runner.TapItem(pendingRoom_);
      pendingRoom_ = 0;
      return;
    }
    if (auto* out = f.FirstWaitingOutCustomer(); out && Contains(f.queueOutCustomers, out)) {
      runner.TapNamed("CheckOutLine");
      return;
    }
    auto* guest = f.FirstWaitingCustomer();
    if (!guest || !Contains(f.queueCustomers, guest) || guest->state != CustomerState::PreCheckIn) return;
    RestRoom* choice = nullptr;
    for (auto* r : v.rooms) {
      if (r->state != RoomState::Idle) continue;
      if (r->id == guest->customerData.roomId) {
        choice = r;
        break;
      }
      if (!choice) choice = r;
    }
    if (!choice) return;
    runner.TapNamed("CheckInLine");
    pendingRoom_ = choice->id;
  }

  // Items in hand once the planned tasks are done.
  std::vector<int> PredictedHands(const View& v) const {
    std::vector<int> hands;
    for (auto& f : v.assistant->handItems)
      if (f) hands.push_back(f->FoodId());
    for (const Task& t : planned_) {
      if (t.gives) {
        auto it = std::find(hands.begin(), hands.end(), t.gives);
        if (it != hands.end()) hands.erase(it);
      }
      if (t.takes) hands.push_back(t.takes);
    }
    return hands;
  }

  bool Planned(const MachineBase* m) const {
    return std::any_of(planned_.begin(), planned_.end(), [&](const Task& t) { return t.place.Get() == m; });
  }

  // Dirty rooms nobody is on the way to clean yet with `cleanItem`.
  int DirtyRoomsLeft(const View& v, int cleanItem) const {
    int n = 0;
    for (auto* r : v.rooms)
      if (r->state == RoomState::Dirt && r->cleanItemId == cleanItem && !Planned(r)) ++n;
    return n;
  }

  int PlannedCount(const MachineBase* m) const {
    return static_cast<int>(
        std::count_if(planned_.begin(), planned_.end(), [&](const Task& t) { return t.place.Get() == m; }));
  }

  int FreeSlots() const { return maxQueued_ - static_cast<int>(planned_.size()); }

  bool Queue(LevelRunner& runner, const View& v, MachineBase* place, int takes, int gives) {
    if (!v.assistant->CanAddCommand() || FreeSlots() < 1) return false;
    // The stall's tap also queues its refill station's task: it needs two places.
    auto* stall = dynamic_cast<SouvenirStall*>(place);
    MachineBase* station = stall ? stall->refiller.Get() : nullptr;
    if (station && FreeSlots() < 2) return false;
    if (!Tap(runner, place)) return false;
    planned_.push_back({Ref<MachineBase>(place), takes, gives});
    if (station) planned_.push_back({Ref<MachineBase>(station), 0, 0});
    return true;
  }

  // Plans one step toward having `item` in hand; false when nothing can be done now.
  bool Fetch(LevelRunner& runner, const View& v, int item, const std::vector<int>& hands, int depth = 0) {
    if (hands.size() >= 2 || depth > 3) return false;
    for (auto* m : v.coolers)
      if (m->itemId == item && m->StockCount() > PlannedCount(m)) return Queue(runner, v, m, item, 0);
    for (auto* c : v.counters) {
      auto* source = dynamic_cast<StockMachine*>(c->productionMachine.Get());
      if (source && source->itemId == item && source->StockCount() > PlannedCount(c))
        return Queue(runner, v, c, item, 0);
    }
    for (auto* s : v.shelves)
      if (s->freshItemId == item && HoldsPot(s, item) && !Planned(s)) return Queue(runner, v, s, item, 0);
    for (auto* m : v.grills)
      if (m->itemId == item && !Planned(m)) return Queue(runner, v, m, item, 0);
    for (auto* m : v.toppings) {
      if (m->itemId != item || Planned(m)) continue;
      if (Has(hands, m->conditionItemId)) return Queue(runner, v, m, item, m->conditionItemId);
      if (Fetch(runner, v, m->conditionItemId, hands, depth + 1)) return true;
    }
    for (auto* m : v.presses) {
      if (Planned(m)) continue;
      for (std::size_t j = 0; j < m->itemId.size() && j < m->conditionItemId.size(); ++j) {
        if (m->itemId[j] != item) continue;
        if (Has(hands, m->conditionItemId[j])) return Queue(runner, v, m, item, m->conditionItemId[j]);
        if (Fetch(runner, v, m->conditionItemId[j], hands, depth + 1)) return true;
      }
    }
    for (auto* m : v.cookers) {
      // It cooks by itself once fed; its stock is collected at the counter.
      if (m->itemId != item || Planned(m) || m->state == MachineStates::Working || m->StockCount() > 0) continue;
      if (Has(hands, m->conditionItemId)) return Queue(runner, v, m, 0, m->conditionItemId);
      if (Fetch(runner, v, m->conditionItemId, hands, depth + 1)) return true;
    }
    for (auto* m : v.brewers)
      if (m->itemId == item && !m->IsStockFull() && !Planned(m)) return Queue(runner, v, m, 0, 0);
    // Two dirty rooms: both cleaning items in one visit.
    for (auto* m : v.linens)
      if (m->itemId == item && PlannedCount(m) < std::min(2, DirtyRoomsLeft(v, item)))
        return Queue(runner, v, m, item, 0);
    // A wilted pot, for a machine that repots it.
    for (auto* p : v.windowPots)
      if (p->rottenItemId == item && p->HoldsRotten() && !Planned(p)) return Queue(runner, v, p, item, 0);
    for (auto* s : v.shelves)
      if (s->rottenItemId == item && HoldsPot(s, item) && !Planned(s)) return Queue(runner, v, s, item, 0);
    return false;
  }

  // Every guest line that needs the assistant, with how soon.
  void QueueNeeds(const View& v, std::vector<Need>& needs) const {
    for (auto* g : v.gates) {
      if (Planned(g) || g->timeLeft > 1.5f) continue;
      float urgency = std::numeric_limits<float>::max();
      for (const auto& w : g->waitingCustomers)
        if (const CustomerController* c = w.Get()) urgency = std::min(urgency, PatienceLeft(c, 25));
      if (urgency < std::numeric_limits<float>::max()) needs.push_back({g, 0, urgency});
    }
    for (auto* f : v.fires) {
      if (Planned(f)) continue;
      bool cold = false;
      for (const auto& w : f->queueCustomers)
        if (const CustomerController* c = w.Get(); c && c->subTimeElapse < Fireplace::kWarmUpSeconds) cold = true;
      const bool coming = !f->waitingCustomers.empty();
      SouvenirRefillMachine* station = v.StationFilling(f);
      if (f->itemLeft > 0) {
        if (cold && f->timeLeft < 0.3f) needs.push_back({f, 0, 10});
      } else if (station && !Planned(station)) {
        // Logs are worth having before the frozen guests arrive.
        needs.push_back({station, f->ItemId(), cold ? 10.f : coming ? 25.f : 45.f});
      }
    }
    for (auto* g : v.gardens)
      if (CustomerController* c = WaitingFront(g); c && !Planned(g)) needs.push_back({g, 0, PatienceLeft(c, 25)});
    for (auto* s : v.stands)
      if (CustomerController* c = WaitingFront(s); c && !Planned(s)) needs.push_back({s, 0, PatienceLeft(c, 25)});
    for (auto* s : v.stalls) {
      float urgency = std::numeric_limits<float>::max();
      for (const auto& w : s->waitingCustomers)
        if (const CustomerController* c = w.Get()) urgency = std::min(urgency, PatienceLeft(c, 32));
      const bool lined =
          std::any_of(s->queueCustomers.begin(), s->queueCustomers.end(), [](auto& r) { return r.Get(); });
      SouvenirRefillMachine* station = s->refiller.Get();
      const bool refillPlanned = station && Planned(station);
      if (s->itemLeft > 0 || refillPlanned) {
        if (lined && urgency < std::numeric_limits<float>::max() && !Planned(s)) needs.push_back({s, 0, urgency});
      } else if (station) {
        const bool waiting = urgency < std::numeric_limits<float>::max();
        needs.push_back({station, s->ItemId(), waiting ? urgency : 40.f});
      }
    }
  }

  void RoomNeeds(const View& v, std::vector<Need>& needs) const {
    bool roomFree = false;
    for (auto* r : v.rooms) {
      if (r->state == RoomState::Idle) roomFree = true;
      if (r->state != RoomState::Occupied || r->currentActiveOrder <= 0 || Planned(r)) continue;
      const float left = PatienceClock{r->waitTimes}.Left(r->timeEslapse);
      // Potted flowers go on the room's window pot, which must be cleared of a wilted one first.
      FlowerPotRoom* pot = v.WindowPotOf(r);
      if (pot && r->currentActiveOrder == pot->freshItemId && pot->state == 1 && !Planned(pot)) {
        if (pot->HoldsRotten()) needs.push_back({pot, 0, left, pot->rottenItemId, true});
        continue;
      }
      needs.push_back({r, r->currentActiveOrder, left});
    }
    const bool guestsWaiting = !v.factory->waitingCustomers.empty() || !v.factory->uncheckedCustomer.empty();
    for (auto* r : v.rooms) {
      if (r->state != RoomState::Dirt || Planned(r)) continue;
      // Dirty rooms matter most when a guest has nowhere to go.
      needs.push_back({r, r->cleanItemId, (!roomFree && guestsWaiting) ? 8.f : 40.f});
    }
  }

  // Self-cooking machines are best kept stocked: their dishes take long to make.
  void StockNeeds(const View& v, std::vector<Need>& needs) const {
    for (auto* m : v.cookers)
      if (m->state != MachineStates::Working && m->StockCount() == 0 && !Planned(m))
        needs.push_back({m, m->conditionItemId, 45});
  }

  bool Wanted(const std::vector<Need>& needs, int item) const {
    return std::any_of(needs.begin(), needs.end(), [&](const Need& n) { return n.item == item; });
  }

  // Frees a hand of what nobody wants: a pot back on the shelf, a wilted pot repotted,
  // anything else thrown away when the level allows it.
  bool ClearHands(LevelRunner& runner, const View& v, const std::vector<Need>& needs, const std::vector<int>& hands) {
    for (int item : hands) {
      if (Wanted(needs, item)) continue;
      for (auto* m : v.toppings)
        if (m->conditionItemId == item && !Planned(m) && v.EmptyShelfFor(m->itemId))
          return Queue(runner, v, m, m->itemId, item);
      if (FlowerPotSpawn* s = v.EmptyShelfFor(item); s && !Planned(s)) {
        FoodFactory* foods = FoodFactory::TryInstance();
        const Food* f = foods ? foods->GetFood(item) : nullptr;
        if ((f && !f->isThrowable) || v.ThrowingForbidden()) return Queue(runner, v, s, 0, item);
      }
    }
    if (hands.size() < 2 || !planned_.empty() || v.ThrowingForbidden()) return false;
    for (int i = 0; i < 2; ++i) {
      Food* f = v.assistant->handItems[i].Get();
      if (!f || !f->isThrowable || Wanted(needs, f->FoodId())) continue;
      return runner.TapNamed(i == 0 ? "LeftHand" : "RightHand");
    }
    return false;
  }

  void PlanAssistant(LevelRunner& runner, const View& v) {
    for (int step = 0; step < 2; ++step) {
      std::vector<Need> needs;
      RoomNeeds(v, needs);
      QueueNeeds(v, needs);
      // Stocking up only when nothing else waits, so that an input fetched for an order
      // is not fed to a cooker on the way.
      if (planned_.empty() && std::all_of(needs.begin(), needs.end(), [](const Need& n) { return n.urgency >= 40; }))
        StockNeeds(v, needs);
      std::stable_sort(needs.begin(), needs.end(), [](const Need& a, const Need& b) { return a.urgency < b.urgency; });
      std::vector<int> hands = PredictedHands(v);
      bool acted = false;
      // Deliver what is already (or will be) in hand, most urgent first.
      for (const Need& n : needs) {
        if (Planned(n.place) || n.item == 0 || !Has(hands, n.item)) continue;
        if ((acted = Queue(runner, v, n.place, n.takes, n.item))) break;
      }
      // Then, most urgent first: serve a line that needs nothing brought, or take one
      // step toward what a need wants.
      if (!acted)
        for (const Need& n : needs) {
          if (Planned(n.place)) continue;
          if (n.item == 0) {
            if (n.freeHand && hands.size() >= 2) continue;
            if ((acted = Queue(runner, v, n.place, n.takes, 0))) break;
            continue;
          }
          if ((acted = Fetch(runner, v, n.item, hands))) break;
        }
      if (!acted) acted = ClearHands(runner, v, needs, hands);
      if (!acted && planned_.empty()) {
        // Nothing urgent: keep the self-serve stocks filled.
        for (auto* m : v.brewers)
          if (!m->IsStockFull() && !Planned(m)) {
            acted = Queue(runner, v, m, 0, 0);
            break;
          }
      }
      if (!acted) break;
    }
  }

  int reactionFrames_;
  int maxQueued_;
  int wait_ = 0;
  RandomGenerator rng_;
  int pendingRoom_ = 0;
  std::vector<Task> planned_;
  Sight sight_;
  View view_;  // what the last decision saw; refilled by each
};

}  // namespace

std::unique_ptr<Player> MakeBot(const std::string& name, std::uint64_t seed) {
  if (name == "expert") return std::make_unique<PlanningBot>(8, 3, seed);
  if (name == "casual") return std::make_unique<PlanningBot>(45, 1, seed);
  if (name == "idle") return std::make_unique<IdleBot>();
  return nullptr;
}

bool IsBotName(const std::string& name) { return name == "expert" || name == "casual" || name == "idle"; }

std::string BotNames() { return "expert, casual, idle"; }

}  // namespace hotel::app
