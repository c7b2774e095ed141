#include "app/common/Bot.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "core/GameController.h"
#include "gameplay/AssistantCharacter.h"
#include "gameplay/Command.h"
#include "gameplay/CommandIndexTag.h"
#include "gameplay/CustomerController.h"
#include "gameplay/CustomerFactory.h"
#include "gameplay/Food.h"
#include "machines/CleanRoom.h"
#include "machines/KebabMachine.h"
#include "machines/RestRoom.h"
#include "machines/TakeAwayMachine.h"
#include "machines/ToppingMachine.h"
#include "machines/WaterMachine.h"
#include "machines/WaterManualMachine.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Scene.h"

namespace hotel::app {
namespace {

class IdleBot : public Player {
 public:
  void OnFrame(LevelRunner&) override {}
};

template <class T>
std::vector<T*> Find(Engine& engine) {
  std::vector<T*> out;
  for (Scene* s : engine.Scenes().LoadedScenes()) s->FindComponents(out);
  return out;
}

bool Contains(const std::vector<Ref<CustomerController>>& list, const CustomerController* c) {
  return std::any_of(list.begin(), list.end(), [&](auto& r) { return r.Get() == c; });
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
  std::vector<WaterManualMachine*> brewers;
  std::vector<TakeAwayMachine*> counters;
  std::vector<CleanRoom*> linens;

  static View Look(Engine& e) {
    View v;
    v.factory = CustomerFactory::TryInstance();
    v.session = GameController::TryInstance();
    for (auto* a : Find<AssistantCharacter>(e))
      if (!a->IsClerk()) v.assistant = a;
    for (auto* r : Find<RestRoom>(e)) v.rooms.push_back(r);
    for (auto* m : Find<WaterMachine>(e))
      if (m->isMachineUnlocked) v.coolers.push_back(m);
    for (auto* m : Find<KebabMachine>(e))
      if (m->isMachineUnlocked) v.grills.push_back(m);
    for (auto* m : Find<ToppingMachine>(e))
      if (m->isMachineUnlocked) v.toppings.push_back(m);
    for (auto* m : Find<WaterManualMachine>(e))
      if (m->isMachineUnlocked) v.brewers.push_back(m);
    // A take-away counter opens with the machine it serves.
    for (auto* m : Find<TakeAwayMachine>(e)) {
      auto* source = dynamic_cast<MachineBase*>(m->productionMachine.Get());
      if (source && source->isMachineUnlocked) v.counters.push_back(m);
    }
    for (auto* m : Find<CleanRoom>(e))
      if (m->isMachineUnlocked) v.linens.push_back(m);
    return v;
  }

  bool ThrowingForbidden() const {
    if (!session) return true;
    const auto& c = session->currentLevel.conditions;
    return std::find(c.begin(), c.end(), 1) != c.end();
  }
};

// One task the bot has given the assistant: where it goes and what it changes in hand.
struct Task {
  int placeId = 0;
  int takes = 0;  // item that ends in a hand (0 none)
  int gives = 0;  // item that leaves the hand (0 none)
};

// Plays like a good player: serves the reception at once, sends the assistant to the
// most urgent order or dirty room, fetches what is needed in as few trips as it can.
class PlanningBot : public Player {
 public:
  // A person's reaction time varies: each decision comes after a reaction time drawn
  // around `reactionFrames` (the bot's own generator, so the game's draws are untouched).
  PlanningBot(int reactionFrames, int maxQueuedTasks, std::uint64_t seed)
      : reactionFrames_(reactionFrames), maxQueued_(maxQueuedTasks), rng_(seed * 7919 + 17) {}

  void OnFrame(LevelRunner& runner) override {
    if (--wait_ > 0) return;
    wait_ = std::max(1, rng_.Range(reactionFrames_ / 2, reactionFrames_ * 3 / 2 + 1));
    View v = View::Look(runner.engine());
    if (!v.factory || !v.assistant) return;
    ServeReception(runner, v);
    ForgetFinishedTasks(runner, v);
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
  void ForgetFinishedTasks(LevelRunner& runner, const View& v) {
    if (!assistantBusy(v)) {
      planned_.clear();
      return;
    }
    const auto* work = dynamic_cast<const WorkCommand*>(v.assistant->activeCommand.get());
    const bool working = work && !v.assistant->activeCommand->IsCompleted();
    std::size_t labelled = 0;
    while (labelled < planned_.size() && !LabelShown(runner, planned_[labelled].placeId)) ++labelled;
    // The last unlabelled task may be the one being worked on now.
    const std::size_t done = working && labelled > 0 ? labelled - 1 : labelled;
    planned_.erase(planned_.begin(), planned_.begin() + static_cast<std::ptrdiff_t>(done));
  }

  static bool LabelShown(LevelRunner& runner, int placeId) {
    for (Scene* s : runner.engine().Scenes().LoadedScenes()) {
      std::vector<MachineBase*> machines;
      s->FindComponents(machines);
      for (auto* m : machines)
        if (m->id == placeId) return m->indexTag && m->indexTag->gameObject().activeSelf();
    }
    return false;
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
      if (!r->gameObject().activeInHierarchy() || r->state != RoomState::Idle) continue;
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

  bool Planned(int placeId) const {
    return std::any_of(planned_.begin(), planned_.end(), [&](const Task& t) { return t.placeId == placeId; });
  }

  bool Queue(LevelRunner& runner, const View& v, Task t) {
    if (!v.assistant->CanAddCommand() || static_cast<int>(planned_.size()) >= maxQueued_) return false;
    if (!runner.TapItem(t.placeId)) return false;
    planned_.push_back(t);
    return true;
  }

  // Plans one step toward having `item` in hand; false when nothing can be done now.
  bool Fetch(LevelRunner& runner, const View& v, int item, const std::vector<int>& hands) {
    if (hands.size() >= 2) return false;
    for (auto* m : v.coolers)
      if (m->itemId == item && m->StockCount() > 0 && !Planned(m->id)) return Queue(runner, v, {m->id, item, 0});
    for (auto* c : v.counters) {
      ITakeAway* source = c->productionMachine.Get();
      if (source && source->GetItemId() == item && source->HasFood() && !Planned(c->id)) return Queue(runner, v, {c->id, item, 0});
    }
    for (auto* m : v.grills)
      if (m->itemId == item && !Planned(m->id)) return Queue(runner, v, {m->id, item, 0});
    for (auto* m : v.toppings) {
      if (m->itemId != item || Planned(m->id)) continue;
      if (std::find(hands.begin(), hands.end(), m->conditionItemId) != hands.end())
        return Queue(runner, v, {m->id, item, m->conditionItemId});
      return Fetch(runner, v, m->conditionItemId, hands);
    }
    for (auto* m : v.brewers)
      if (m->itemId == item && !m->IsStockFull() && !Planned(m->id)) return Queue(runner, v, {m->id, 0, 0});
    for (auto* m : v.linens)
      if (m->itemId == item && !Planned(m->id)) return Queue(runner, v, {m->id, item, 0});
    return false;
  }

  struct Need {
    RestRoom* room;
    int item;
    float urgency;  // seconds left, smaller first
  };

  void PlanAssistant(LevelRunner& runner, const View& v) {
    std::vector<Need> needs;
    bool roomFree = false;
    for (auto* r : v.rooms) {
      if (!r->gameObject().activeInHierarchy()) continue;
      if (r->state == RoomState::Idle) roomFree = true;
      if (r->state == RoomState::Occupied && r->currentActiveOrder > 0 && !Planned(r->id)) {
        const float total = r->waitTimes[0] + r->waitTimes[1] + r->waitTimes[2];
        needs.push_back({r, r->currentActiveOrder, total - r->timeEslapse});
      }
    }
    const bool guestsWaiting = !v.factory->waitingCustomers.empty() || !v.factory->uncheckedCustomer.empty();
    for (auto* r : v.rooms) {
      if (!r->gameObject().activeInHierarchy() || r->state != RoomState::Dirt || Planned(r->id)) continue;
      // Dirty rooms matter most when a guest has nowhere to go.
      needs.push_back({r, r->cleanItemId, (!roomFree && guestsWaiting) ? 8.f : 40.f});
    }
    std::sort(needs.begin(), needs.end(), [](const Need& a, const Need& b) { return a.urgency < b.urgency; });

    for (int step = 0; step < 2; ++step) {
      std::vector<int> hands = PredictedHands(v);
      bool acted = false;
      // Deliver what is already (or will be) in hand, most urgent first.
      for (const Need& n : needs) {
        if (Planned(n.room->id)) continue;
        if (std::find(hands.begin(), hands.end(), n.item) != hands.end()) {
          acted = Queue(runner, v, {n.room->id, 0, n.item});
          break;
        }
      }
      if (!acted)
        for (const Need& n : needs) {
          if (Planned(n.room->id)) continue;
          if ((acted = Fetch(runner, v, n.item, hands))) break;
        }
      if (!acted) {
        // Nothing urgent: keep the self-serve stocks filled, and free a hand of what nobody wants.
        hands = PredictedHands(v);
        for (auto* m : v.brewers)
          if (!m->IsStockFull() && !Planned(m->id) && planned_.empty()) {
            acted = Queue(runner, v, {m->id, 0, 0});
            break;
          }
        if (!acted && hands.size() == 2 && planned_.empty() && !v.ThrowingForbidden()) {
          for (int i = 0; i < 2 && !acted; ++i) {
            Food* f = v.assistant->handItems[i].Get();
            if (!f || !f->isThrowable) continue;
            const bool wanted =
                std::any_of(needs.begin(), needs.end(), [&](const Need& n) { return n.item == f->FoodId(); });
            if (!wanted) acted = runner.TapNamed(i == 0 ? "LeftHand" : "RightHand");
          }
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
};

}  // namespace

std::unique_ptr<Player> MakeBot(const std::string& name, std::uint64_t seed) {
  if (name == "expert") return std::make_unique<PlanningBot>(8, 3, seed);
  if (name == "casual") return std::make_unique<PlanningBot>(45, 1, seed);
  return std::make_unique<IdleBot>();
}

}  // namespace hotel::app
