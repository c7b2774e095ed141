/*
 * Keeps two id lists as snapshots of the save's unfinished event records and passes those ids to
 * the controllers on child objects. Loading the save triggers InitializeEventController; a lobby
 * visit runs SetUpFromLobby, which rebuilds, initialises and later spawns; the game-start message
 * leads to GameplaySpawn. The records in the save stay the source: HasTime(id) reads them against
 * the clock at once, while the lists change at a rebuild or removal. Delayed steps run as routines
 * holding a Ref, tested after the wait because the object may be gone by then.
 */
#include "events/EventsController.h"

#include <algorithm>

#include "data/DataController.h"
#include "data/LevelDataController.h"
#include "data/Utils.h"
#include "platform/DateTime.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace hotel {
namespace {

// Null until the data controller exists and holds game data; callers then end up with empty lists
// or no record. The pointer leads into the controller's own data, so it is fetched anew for each
// use.
GameData* Save() {
  auto* data = DataController::TryInstance();
  return data && data->gameData ? &*data->gameData : nullptr;
}

// Ids ordered by firstSpawn, oldest first; equal stamps keep the save's order.
std::vector<std::int32_t> OldestFirst(std::vector<const EventProgress*> records) {
  std::stable_sort(records.begin(), records.end(),
                   [](const EventProgress* a, const EventProgress* b) { return a->firstSpawn < b->firstSpawn; });
  std::vector<std::int32_t> ids;
  ids.reserve(records.size());
  for (const EventProgress* r : records) ids.push_back(r->id);
  return ids;
}

}  // namespace

std::function<int()>& EventsController::ShownHotel() {
  static std::function<int()> shown;
  return shown;
}

int EventsController::CurrentShownHotel() {
  if (const auto& shown = ShownHotel()) return shown();
  auto* levels = LevelDataController::TryInstance();
  return levels && levels->currentLevel ? levels->currentLevel->chapter : 1;
}

double EventsController::Now() { return Utils::ConvertToUnixTime(WallClock::LocalNow()); }

void EventsController::OnRegistration() {
  // The hook looks the instance up when it runs instead of capturing this, so it does nothing once
  // the controller is gone.
  DataController::Dependants().initializeEvents = [] {
    if (auto* events = EventsController::TryInstance()) events->InitializeEventController();
  };
  CollectControllers();
}

void EventsController::CollectControllers() {
  controllers_.clear();
  for (const auto& child : gameObject().children())
    for (Component* c : child->GetComponents<Component>())
      if (dynamic_cast<IEventController*>(c)) {
        controllers_.emplace_back(c);
        // One entry per child: its first component that implements the interface is taken, and
        // further ones on that child are passed over.
        break;
      }
}

std::vector<IEventController*> EventsController::eventControllers() const {
  std::vector<IEventController*> out;
  for (const auto& ref : controllers_)
    if (auto* c = dynamic_cast<IEventController*>(ref.Get())) out.push_back(c);
  return out;
}

void EventsController::OnEnable() { messages_.Subscribe({PellMessageType::OnGameStart}); }
void EventsController::OnDisable() { messages_.Unsubscribe(); }

void EventsController::Handle(const Message&) { GameplaySpawn(); }

void EventsController::InitializeEventController() {
  ConfirmActiveEvents();
  RebuildLists();  // so that callers in this frame see the lists too
  // Registration may have found no controllers, so an empty list is collected again. Activation
  // comes last, after the id lists and the controllers have been gathered.
  if (controllers_.empty()) CollectControllers();
  for (const auto& child : gameObject().children()) child->SetActive(true);
}

void EventsController::ConfirmActiveEvents() {
  // No routine is started on an inactive object; the rebuild then happens at once instead of after
  // the delay.
  if (!gameObject().activeInHierarchy()) {
    RebuildLists();
    return;
  }
  StartRoutine(ConfirmLater(this));
}

Routine EventsController::ConfirmLater(Ref<EventsController> self) {
  co_await WaitRealtime(RealSeconds(kConfirmDelaySeconds));
  if (self) self->RebuildLists();
}

void EventsController::RebuildLists() {
  std::vector<const EventProgress*> running, outdated;
  if (const GameData* save = Save()) {
    const double now = Now();
    for (const EventProgress& e : save->eventProgresses) {
      // Finished events enter neither list. The collected pointers lead into the save's list,
      // which stays unchanged until OldestFirst has reduced them to ids.
      if (e.isDone) continue;
      (HasTime(e, now) ? running : outdated).push_back(&e);
    }
  }
  activeEvents = OldestFirst(std::move(running));
  outdateEvents = OldestFirst(std::move(outdated));
}

void EventsController::InitEvents() {
  for (IEventController* c : eventControllers()) c->InitEvent();
}

void EventsController::SilentSpawn() {
  for (IEventController* c : eventControllers()) c->SilentSpawnNotification();
  const int shown = CurrentShownHotel();
  // Copies: a controller may close an event (and change the lists) while they are walked.
  const std::vector<std::int32_t> outdated = outdateEvents;
  // The last two digits of an id are compared with the hotel: 203 % 100 is 3, so that expired
  // event is offered while hotel 3 is shown. Running events below go out whichever hotel is shown.
  // The controllers are listed again for each id, so one destroyed during an earlier id is left
  // out.
  for (const std::int32_t id : outdated)
    for (IEventController* c : eventControllers())
      if (id % 100 == shown) c->SilentSpawn(id);
  const std::vector<std::int32_t> running = activeEvents;
  for (const std::int32_t id : running)
    for (IEventController* c : eventControllers()) c->SilentSpawn(id);
  // Picks up what the controllers may have changed in the save during the walk.
  ConfirmActiveEvents();
}

void EventsController::SetUpFromLobby() {
  // Time has passed since the last rebuild (a level was played): the visit starts fresh.
  RebuildLists();
  InitEvents();
  if (gameObject().activeInHierarchy()) StartRoutine(SpawnLater(this));
}

Routine EventsController::SpawnLater(Ref<EventsController> self) {
  co_await WaitRealtime(RealSeconds(kSpawnDelaySeconds));
  if (self) self->SilentSpawn();
}

void EventsController::GameplaySpawn() {
  const std::vector<std::int32_t> running = activeEvents;
  for (const std::int32_t id : running)
    for (IEventController* c : eventControllers()) c->GameplaySpawn(id);
}

EventProgress* EventsController::GetEventProgressById(int id) {
  GameData* save = Save();
  if (!save) return nullptr;
  auto it = std::find_if(save->eventProgresses.begin(), save->eventProgresses.end(),
                         [id](const EventProgress& e) { return e.id == id; });
  return it == save->eventProgresses.end() ? nullptr : &*it;
}

bool EventsController::HasTime(const EventProgress& progress, double now) {
  // With firstSpawn 1000 and lifeTime 600 the event still runs at 1599 and is over at exactly
  // 1600.
  return now < progress.firstSpawn + static_cast<double>(progress.lifeTime);
}

bool EventsController::HasTime(int id) {
  const EventProgress* e = GetEventProgressById(id);
  return e && HasTime(*e, Now());
}

// Touches the lists and not the save: unless the record is marked done or deleted, the next
// rebuild lists the id again.
void EventsController::RemoveEvent(int eventId) {
  if (!gameObject().activeInHierarchy()) {
    std::erase(activeEvents, eventId);
    std::erase(outdateEvents, eventId);
    return;
  }
  StartRoutine(RemoveLater(this, eventId));
}

Routine EventsController::RemoveLater(Ref<EventsController> self, int eventId) {
  co_await WaitRealtime(RealSeconds(kRemoveDelaySeconds));
  if (!self) co_return;
  std::erase(self->activeEvents, eventId);
  std::erase(self->outdateEvents, eventId);
}

void EventsController::ShareToFacebook(const std::string& subject, const std::string& text, const std::string& url,
                                       bool shouldCapScreen, std::function<void()> onShareSuccess,
                                       std::function<void(const ShareSheet::Outcome&)> onDone) {
  ShareSheet::Request request{subject, text, url, shouldCapScreen};
  // The request and callbacks are moved into the routine, which outlives this call and so must own
  // them.
  StartRoutine(ShareAtFrameEnd(this, std::move(request), std::move(onShareSuccess), std::move(onDone)));
}

Routine EventsController::ShareAtFrameEnd(Ref<EventsController> self, ShareSheet::Request request,
                                          std::function<void()> onShareSuccess,
                                          std::function<void(const ShareSheet::Outcome&)> onDone) {
  // The picture is the frame just drawn.
  co_await WaitEndOfFrame();
  // If the controller is gone by now, nothing is shared and neither callback runs.
  if (!self) co_return;
  const ShareSheet::Outcome outcome = ShareSheet::Share(request, Engine::Current().Options().dataDir);
  if (outcome.result == ShareSheet::Result::Shared) {
    Log::Info("shared to " + outcome.textFile.string() +
              (outcome.pictureFile.empty() ? std::string() : " and " + outcome.pictureFile.string()));
    if (onShareSuccess) onShareSuccess();
  } else {
    Log::Warning(std::string("Failed to share. Result: ") + ShareSheet::ResultName(outcome.result) + " (" +
                 outcome.reason + ")");
  }
  if (onDone) onDone(outcome);
}

}  // namespace hotel
