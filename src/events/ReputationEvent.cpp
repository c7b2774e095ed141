/*
 * Opens, scores, shows and closes a winning-streak event that each hotel keeps as a record in the
 * save. InitEvent adds the record when the current level matches a row of the unlock table, Handle
 * passes that hotel's wins and losses to CountResult, and SilentSpawn shows the panel or closes
 * the event. MarkCollected books a claimed reward and can close the event as well. These methods
 * change the saved records in place, so a change lasts only once SaveData has run. LoadTables has
 * to run before a level can match or a notice can appear, and Awake does that. Screens are reached
 * only through the callbacks in Views, which may be empty.
 */
#include "events/ReputationEvent.h"

#include <algorithm>
#include <climits>

#include "data/DataController.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "data/TableSource.h"
#include "events/EventsController.h"
#include "platform/Analytics.h"
#include "platform/DateTime.h"
#include "platform/Engine.h"
#include "platform/KeyValueStorage.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/RecordJson.h"

namespace hotel {
namespace {

// The instance that last ran Awake or OnEnable. Being a function-local static, it is built on
// first use, whatever the order of other statics.
Ref<ReputationEvent>& Current() {
  static Ref<ReputationEvent> current;
  return current;
}

// Gives null unless the save itself is loaded, so callers can use gameData after this one check.
DataController* Data() {
  auto* d = DataController::TryInstance();
  return d && d->gameData ? d : nullptr;
}

void SaveNow() {
  if (DataController* d = Data()) d->SaveData();
}

// Without a loaded save this answers false, the same as for a marker that was not set.
bool HasMarker(int marker) {
  DataController* d = Data();
  if (!d) return false;
  const auto& list = d->gameData->tutorialsData;
  return std::find(list.begin(), list.end(), marker) != list.end();
}

// Adds a marker at most once and only in memory; the caller has to save afterwards.
void AddMarker(int marker) {
  DataController* d = Data();
  if (!d || HasMarker(marker)) return;
  d->gameData->tutorialsData.push_back(marker);
}

// Parses into a local first, so `out` changes only when the whole table was read.
template <class T>
bool ReadTable(const std::string& resource, T& out) {
  auto text = TableSource::ReadResource(resource);
  if (!text) {
    Log::Warning("event table '" + resource + "' is missing; the event has no entries from it");
    return false;
  }
  std::string error;
  T parsed;
  if (!FromJson(*text, parsed, &error)) {
    Log::Warning("event table '" + resource + "' unusable (" + error + "); the event has no entries from it");
    return false;
  }
  out = std::move(parsed);
  return true;
}

}  // namespace

ReputationEvent* ReputationEvent::Find() { return Current().Get(); }

ReputationViews& ReputationEvent::Views() {
  static ReputationViews views;
  return views;
}

void ReputationEvent::Awake() {
  Current() = this;
  LoadTables();
}

void ReputationEvent::OnEnable() {
  Current() = this;
  messages_.Subscribe({PellMessageType::OnWinGame, PellMessageType::OnLoseGame});
}

void ReputationEvent::OnDisable() { messages_.Unsubscribe(); }

void ReputationEvent::LoadTables() {
  // Both lists are emptied before reading, so a reload that fails does not keep rows of the
  // previous one.
  unlockLevels.clear();
  rewards.clear();
  UnlockCollection unlock;
  if (ReadTable(unlockLevelFile, unlock)) {
    for (const UnlockLevel& u : unlock.unlockLevels) {
      // An id carries its hotel in two digits; a row outside them, or without a level
      // or a running time, could only open an event that never runs.
      if (u.hotelId < 1 || u.hotelId > 99 || u.level < 1 || u.lifeTime < 1) {
        Log::Warning("event table '" + unlockLevelFile + "': row for hotel " + std::to_string(u.hotelId) + ", level " +
                     std::to_string(u.level) + " is left out");
        continue;
      }
      unlockLevels.push_back(u);
    }
  }
  Packs packs;
  if (ReadTable(rewardFile, packs)) rewards = std::move(packs.packs);
  // Having fewer rewards than stars is allowed: with 2 rewards and 3 stars, RewardOf(3) returns
  // null.
  if (static_cast<int>(rewards.size()) < MaxMilestone())
    Log::Warning("event table '" + rewardFile + "' has " + std::to_string(rewards.size()) + " rewards for " +
                 std::to_string(MaxMilestone()) + " stars; the missing ones pay nothing");
}

// ---- the record's rules ----

int ReputationEvent::Stars(const EventProgress& e) const { return std::clamp(e.milestone, 0, MaxMilestone()); }

bool ReputationEvent::IsCollected(const EventProgress& e, int star) {
  return std::find(e.rewardProgress.begin(), e.rewardProgress.end(), star) != e.rewardProgress.end();
}

// Counts stars rather than list entries, so repeated or out-of-range entries add nothing: {1, 1,
// 7} with 3 stars gives 1.
int ReputationEvent::CollectedCount(const EventProgress& e) const {
  int n = 0;
  for (int star = 1; star <= MaxMilestone(); ++star) n += IsCollected(e, star);
  return n;
}

bool ReputationEvent::AllCollected(const EventProgress& e) const { return CollectedCount(e) >= MaxMilestone(); }

const Pack* ReputationEvent::RewardOf(int star) const {
  if (star < 1 || star > static_cast<int>(rewards.size())) return nullptr;
  return &rewards[static_cast<std::size_t>(star - 1)];
}

// Works on the current streak, not on total wins. Five wins give star 1; after a loss, five more
// give 5 / 5 = 1 again and change nothing, so star 2 takes ten wins in a row.
void ReputationEvent::CountResult(EventProgress& e, bool won) const {
  if (!won) {
    e.progress = 0;
    return;
  }
  if (e.progress < 0) e.progress = 0;
  // The streak stops at INT_MAX, because incrementing past it would overflow.
  if (e.progress < INT_MAX) ++e.progress;
  const int earned = std::clamp(e.progress / kWinsPerStar, 0, MaxMilestone());
  // The milestone only rises here, which keeps stars earned before a loss reset the streak.
  if (e.milestone < earned) e.milestone = earned;
}

// ---- messages ----

void ReputationEvent::Handle(const Message& message) {
  const bool won = message.type == PellMessageType::OnWinGame;
  if (!won && message.type != PellMessageType::OnLoseGame) return;
  const LevelData* level = message.Item<LevelData>(0);
  DataController* data = Data();
  if (!level || !data) return;
  bool changed = false;
  for (EventProgress& e : data->gameData->eventProgresses) {
    // The hotel is the last two digits of the id: 300007 belongs to hotel 7 and counts only levels
    // whose chapter is 7. Closed records are skipped.
    if (!IsReputationId(e.id) || HotelOf(e.id) != level->chapter || e.isDone) continue;
    CountResult(e, won);
    changed = true;
  }
  // One save after the loop covers all the records changed, and an unrelated level causes no
  // write.
  if (changed) data->SaveData();
}

// ---- opening ----

void ReputationEvent::InitEvent() {
  auto* levels = LevelDataController::TryInstance();
  auto* events = EventsController::TryInstance();
  DataController* data = Data();
  if (!levels || !events || !data || levels->totalCoinGain <= 0 || !levels->currentLevel) return;
  const LevelData current = *levels->currentLevel;
  const int eventId = EventIdOf(current.chapter);
  // An existing record for this hotel blocks a second opening, so replaying the opening level does
  // not reset its streak or stars.
  if (events->GetEventProgressById(eventId)) return;
  auto entry = std::find_if(unlockLevels.begin(), unlockLevels.end(), [&](const UnlockLevel& u) {
    return u.hotelId == current.chapter && u.level == current.id;
  });
  if (entry == unlockLevels.end()) return;
  // The record starts with no progress and takes its running time in hours from the table row,
  // counted from Now.
  data->gameData->eventProgresses.push_back(EventProgress::Open(eventId, 0, entry->lifeTime, EventsController::Now()));
  events->ConfirmActiveEvents();
  // Read before the marker is added, since afterwards HasMarker would be true and the tutorial
  // would not be told that this is the first time.
  const bool firstTime = !HasMarker(kFirstTutorialMarker);
  if (firstTime) AddMarker(kFirstTutorialMarker);
  if (const auto& show = Views().showTutorial) show(firstTime);
  Analytics::LogEvent("ere_start", {{"source", Source(current.chapter)}});
  // This save stores both the new record and the tutorial marker.
  data->SaveData();
}

std::string ReputationEvent::NoticeText(const UnlockLevel& entry) const {
  auto* hotels = HotelDataController::TryInstance();
  const HotelData* hotel = hotels ? hotels->GetHotelDataById(entry.hotelId) : nullptr;
  return Localization::Format(Localization::Get("reputation_noti", "Null"),
                              {std::to_string(entry.level), hotel ? hotel->hotelName : std::string()});
}

// Announces an opening exactly kNoticeLevelsAhead levels early: at level 5, a row for level 15 of
// the shown hotel matches. The first matching row ends the search, so one call shows at most one
// notice.
void ReputationEvent::SilentSpawnNotification() {
  auto* levels = LevelDataController::TryInstance();
  if (!levels || levels->totalCoinGain <= 0 || !levels->currentLevel || !Data()) return;
  const int shown = EventsController::CurrentShownHotel();
  for (const UnlockLevel& u : unlockLevels) {
    if (u.hotelId != shown || u.level != levels->currentLevel->id + kNoticeLevelsAhead) continue;
    if (HasMarker(kFirstNoticeMarker)) {
      if (const auto& show = Views().showNotice) show(NoticeText(u), false);
      return;
    }
    // The marker is stored before the notice is shown, so the next notice is no longer passed as
    // the first.
    AddMarker(kFirstNoticeMarker);
    SaveNow();
    if (const auto& show = Views().showNotice) show(NoticeText(u), true);
    return;
  }
}

// Counts from 1 on 1 January, so no real day equals the 0 that SilentSpawn reads when nothing is
// stored yet.
int ReputationEvent::DayOfYear() {
  const DateTime t = WallClock::LocalNow();
  return static_cast<int>(DateTime::DaysFromCivil(t.year, t.month, t.day) - DateTime::DaysFromCivil(t.year, 1, 1)) + 1;
}

// While time remains, the panel opens once a day, or again when a star has just been earned. After
// that, an uncollected star keeps the event open with its panel, and otherwise the event is
// closed.
void ReputationEvent::SilentSpawn(int eventId) {
  auto* events = EventsController::TryInstance();
  if (!events || !IsReputationId(eventId) || HotelOf(eventId) != EventsController::CurrentShownHotel()) return;
  const EventProgress* e = events->GetEventProgressById(eventId);
  if (!e || e->isDone) return;
  const bool pending = CollectedCount(*e) < Stars(*e);
  if (events->HasTime(eventId)) {
    auto& storage = Engine::Current().Storage();
    const int today = DayOfYear();
    const bool sameDay = storage.GetInt(LATEST_LOGIN, 0) == today;
    // At a streak of 5 with star 1 uncollected, 5 % 5 == 0 and the panel opens even on the same
    // day; at 6 it does not.
    const bool starJustEarned = e->progress > 0 && e->progress % kWinsPerStar == 0 && pending;
    if (sameDay && !starJustEarned) return;
    storage.SetInt(LATEST_LOGIN, today);
    if (const auto& show = Views().showPanel) show(eventId);
    return;
  }
  if (pending) {
    if (const auto& show = Views().showPanel) show(eventId);
  } else {
    EndEvent(eventId);
  }
}

// ---- buttons of the lobby ----

const UnlockLevel* ReputationEvent::FirstEntryOf(int hotel) const {
  auto it = std::find_if(unlockLevels.begin(), unlockLevels.end(),
                         [hotel](const UnlockLevel& u) { return u.hotelId == hotel; });
  return it == unlockLevels.end() ? nullptr : &*it;
}

void ReputationEvent::OnClickOpenMainButton() {
  if (const auto& show = Views().showPanel) show(EventIdOf(EventsController::CurrentShownHotel()));
}

void ReputationEvent::OnClickOpenNotiButton() {
  const UnlockLevel* entry = FirstEntryOf(EventsController::CurrentShownHotel());
  if (!entry) return;
  if (const auto& show = Views().showNotice) show(NoticeText(*entry), false);
}

// Levels still to finish before the opening level itself: opening at 15 with 10 done gives 15 - 10
// - 1 = 4. It is 0 when the opening level comes next and negative once that level is done.
int ReputationEvent::LevelUntilUnlockEvent() const {
  const int hotel = EventsController::CurrentShownHotel();
  const UnlockLevel* entry = FirstEntryOf(hotel);
  if (!entry) return kNoEvent;
  auto* levels = LevelDataController::TryInstance();
  const int done = levels ? levels->GetLatestLevelDoneByHotel(hotel) : 0;
  return entry->level - done - 1;
}

// ---- closing ----

void ReputationEvent::EndEvent(int eventId) {
  auto* events = EventsController::TryInstance();
  if (!events || HotelOf(eventId) != EventsController::CurrentShownHotel()) return;
  EventProgress* e = events->GetEventProgressById(eventId);
  if (!e || e->isDone) return;
  e->isDone = true;
  // The stars are read before RemoveEvent, and the record pointer is not used after that call.
  const int stars = Stars(*e);
  events->RemoveEvent(eventId);
  if (const auto& show = Views().showEnd) show(eventId, stars);
  auto* levels = LevelDataController::TryInstance();
  const int chapter = levels && levels->currentLevel ? levels->currentLevel->chapter : HotelOf(eventId);
  Analytics::LogEvent("ere_win" + std::to_string(stars), {{"source", Source(chapter)}});
  SaveNow();
}

bool ReputationEvent::MarkCollected(int eventId, int star) {
  auto* events = EventsController::TryInstance();
  EventProgress* e = events ? events->GetEventProgressById(eventId) : nullptr;
  // The check for an earlier collection makes a repeated claim return false without adding a
  // second entry.
  if (!e || star < 1 || star > MaxMilestone() || IsCollected(*e, star)) return false;
  e->rewardProgress.push_back(star);
  const bool all = AllCollected(*e);
  // The claim is saved before the event may close, because EndEvent can return early without
  // saving when another hotel is shown.
  SaveNow();
  if (all) EndEvent(eventId);
  return true;
}

}  // namespace hotel
