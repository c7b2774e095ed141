/*
 * Keeps the player's progress in one record and moves it between memory, disk and the account
 * service. After registration and a short wait, LoadData picks a save generation, UpdateGamedata
 * fits it to the tables, and StartDependants starts what needs the record. Most setters change the
 * record and end in SaveData, which writes the file and marks the record dirty; Update posts it
 * once saves have paused. Items, boosts and levels of a new game come from the table controllers,
 * so these need their tables before the load.
 */
#include "data/DataController.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "data/BoostDataController.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "data/SaveFile.h"
#include "data/SaveHistory.h"
#include "data/Utils.h"
#include "platform/AccountService.h"
#include "platform/DateTime.h"
#include "platform/Engine.h"
#include "platform/KeyValueStorage.h"
#include "platform/Log.h"
#include "platform/RecordJson.h"
#include "platform/Settings.h"
#include "platform/Time.h"
#include "platform/Utf16.h"

namespace hotel {
namespace {
double UtcNowStamp() { return Utils::ConvertToUnixTime(WallClock::UtcNow()); }
double LocalNowStamp() { return Utils::ConvertToUnixTime(WallClock::LocalNow()); }

// Callers add in 64 bits first, so 2147483647 + 10 arrives here as 2147483657 and is cut to
// 2147483647 instead of overflowing. Negative values become 0.
int ClampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

// Every table item in new-game order: machines, ingredients, rooms (rooms at level 1).
void AppendTableItems(std::vector<ItemState>& items) {
  auto* hotels = HotelDataController::TryInstance();
  // Appending nothing is what UpdateGamedata later recognises as missing tables.
  if (!hotels) return;
  for (const auto& m : hotels->machinesData) items.push_back({m.id, m.level, 0});
  for (const auto& i : hotels->ingredientsData) items.push_back({i.id, i.level, 0});
  for (const auto& r : hotels->roomsData) items.push_back({r.id, 1, 0});
}

const std::vector<BoostData>* BoostTable() {
  auto* boosts = BoostDataController::TryInstance();
  return boosts ? &boosts->Boosts() : nullptr;
}

const std::vector<LevelData>* LevelTable() {
  auto* levels = LevelDataController::TryInstance();
  return levels ? &levels->levelsData : nullptr;
}

BoostState NewBoost(int id) { return {id, DataController::kNewBoostQuantity, true}; }
}  // namespace

// The function-local static is built on first use, so a hook can be filled even during static
// initialisation.
SaveDependants& DataController::Dependants() {
  static SaveDependants dependants;
  return dependants;
}

// ---- start-up ----

void DataController::OnRegistration() {
  KEY = Utf16::FromUtf8(Settings::Current().saveKey);
  const auto& dataDir = Engine::Current().Options().dataDir;
  dataPath = dataDir.empty() ? std::filesystem::path{} : dataDir / kFileName;
  StartLoading();
}

void DataController::OnEnable() {
  // A singleton registered while its scene was still being activated could not start
  // its routine then; and one turned off mid-wait lost it.
  StartLoading();
}

void DataController::StartLoading() {
  // Registration and every OnEnable come through here, so a finished or running start-up has to be
  // turned away: a second load would replace the progress made since the first.
  if (startUpDone_ || !registered() || !gameObject().activeInHierarchy()) return;
  if (Engine::Current().Routines().IsRunning(loading_)) return;
  loading_ = StartRoutine(StartUp(this));
}

// Static, with a Ref kept in the coroutine's own frame, because the controller may be destroyed
// during the wait; the Ref is tested before anything is touched.
Routine DataController::StartUp(Ref<DataController> self) {
  co_await WaitRealtime(RealSeconds(kLoadDelaySeconds));
  if (!self) co_return;
  self->LoadData();
  self->StartDependants();
}

void DataController::StartDependants() {
  // Set before the hooks run, so that a hook which switches this object off and on cannot start
  // another load.
  startUpDone_ = true;
  TutorialRecords::SetCurrent(this);
  // Works on a copy, so a hook that refills Dependants() does not replace the function being
  // executed.
  const SaveDependants hooks = Dependants();
  if (hooks.gameEventsReady) hooks.gameEventsReady();
  if (hooks.loadPlayerClassify) hooks.loadPlayerClassify();
  if (hooks.loadAdsData) hooks.loadAdsData();
  if (hooks.initLocalPush) hooks.initLocalPush();
  if (auto* levels = LevelDataController::TryInstance()) levels->InitCurrentLevel();
  if (hooks.initializeEvents) hooks.initializeEvents();
}

void DataController::OnDestroy() {
  // Withdraws only itself; another instance may have become the current one by now.
  if (TutorialRecords::Current() == this) TutorialRecords::SetCurrent(nullptr);
}

DataController::~DataController() {
  // Covers a destruction that did not go through OnDestroy, which would leave Current() dangling.
  if (TutorialRecords::Current() == this) TutorialRecords::SetCurrent(nullptr);
}

void DataController::Update() {
  // Each save restarts the delay, so a burst of saves becomes one post: saves at 10 s and 13 s are
  // posted on the first frame after 18 s.
  if (!isDataDirty || Time::time() - timeStamp <= kCloudDelaySeconds) return;
  isDataDirty = false;
  timeStamp = Time::time();
  auto& account = AccountService::Current();
  if (account.IsLoggedIn() && gameData) account.PostData(ToJson(*gameData));
}

// ---- file ----

void DataController::SaveData() {
  if (!gameData) return;
  if (dataPath.empty()) {
    // No data folder (tools, some tests): the record lives in memory only.
  } else if (KEY.empty()) {
    Log::Error("the save key is not set; progress is not written");
  } else {
    // The data folder does not exist yet on a first run.
    std::error_code ec;
    // The error_code overload keeps a failure from throwing; the outcome is judged by the write
    // that follows.
    std::filesystem::create_directories(dataPath.parent_path(), ec);
    std::string error;
    if (!SaveFile::Write(dataPath, ToJson(*gameData), KEY, &error)) Log::Error("save not written: " + error);
  }
  // Saving also works without an engine, where there is no game clock to read.
  timeStamp = Engine::HasCurrent() ? Time::time() : 0;
  isDataDirty = true;
}

int& DataController::StartGeneration() {
  static int generation = 0;
  return generation;
}

// Reads, decodes, parses and then checks the values; the first step that fails gives nullopt with
// its reason in `problem`. The caller takes nullopt with an empty `problem` to mean that the
// generation does not exist.
std::optional<GameData> DataController::ReadSaveGeneration(const SaveHistory& history, int n, std::string* problem,
                                                           bool* changed) const {
  *changed = false;
  const auto path = history.Generation(n);
  const auto bytes = SaveFile::ReadBytes(path, problem);
  if (!bytes) return std::nullopt;
  const auto json = SaveFile::Decode(*bytes, KEY, problem);
  if (!json) return std::nullopt;
  GameData loaded;
  JsonReadReport report;
  if (!FromJson(*json, loaded, problem, nullptr, &report)) return std::nullopt;
  // Every field is always written: one that is missing or unreadable was damaged, and
  // its default would silently replace the player's progress. Fields added after saves
  // exist are the exception: older saves lack them and keep their defaults.
  std::erase_if(report.missing, [](const std::string& path) { return GameData::MayBeAbsent(path); });
  if (!report.clean()) {
    *problem = report.Summary();
    return std::nullopt;
  }
  if (const auto impossible = loaded.ImpossibleValues(); !impossible.empty()) {
    // Borrows the report's formatter for the list of values. Its summary then starts with
    // "unreadable ", which is cut off because these values were read but are out of range.
    JsonReadReport values;
    values.failed = impossible;
    *problem = "out of range: " + values.Summary().substr(std::string("unreadable ").size());
    return std::nullopt;
  }
  *changed = history.OriginOf(*bytes) == SaveHistory::Origin::Changed;
  return loaded;
}

// Works in three stages: walk the generations from newer to older, fall back to a changed file,
// then put the rejected files aside. Every path that returns leaves gameData filled, from a save
// or by ResetData.
bool DataController::LoadData() {
  if (dataPath.empty()) {
    ResetData();
    return false;
  }
  if (KEY.empty()) {
    Log::Error("the save key is not set; starting a new game without reading the save");
    ResetData();
    return false;
  }
  const SaveHistory history(dataPath);
  // A request outside the range is pulled to the nearest generation. Starting at 1 means
  // generation 0 is not read at all, so it is neither rejected nor put aside.
  const int first = std::clamp(StartGeneration(), 0, SaveHistory::kGenerations - 1);
  if (first > 0) Log::Info("starting from the older save \"" + history.Generation(first).string() + "\" as asked");

  struct Rejected {
    std::filesystem::path path;
    std::string why;
  };
  std::vector<Rejected> rejected;
  // A file that reads cleanly but is not one this game wrote; used only when no
  // generation the game did write is usable.
  std::optional<std::pair<int, GameData>> changedFallback;
  int chosen = -1;
  for (int n = first; n < SaveHistory::kGenerations && chosen < 0; ++n) {
    std::string problem;
    bool changed = false;
    std::optional<GameData> loaded = ReadSaveGeneration(history, n, &problem, &changed);
    if (!loaded && problem.empty()) continue;  // no such generation
    if (loaded && changed) {
      rejected.push_back({history.Generation(n), "its content is not what this game last wrote"});
      // The walk goes from newer to older, so keeping the first one found keeps the newest changed
      // file.
      if (!changedFallback) changedFallback.emplace(n, std::move(*loaded));
      continue;
    }
    if (loaded) {
      // UpdateGamedata works on the member, so the record is installed before it is reconciled. If
      // that throws, the half-reconciled record is replaced by the next candidate, the fallback or
      // a new game.
      gameData = std::move(loaded);
      try {
        UpdateGamedata();
        chosen = n;
        break;
      } catch (const std::exception& e) {
        problem = std::string("reconciling failed: ") + e.what();
      }
    }
    rejected.push_back({history.Generation(n), problem});
  }
  if (chosen < 0 && changedFallback) {
    // Nothing better: trust it, as a save from before digests were kept.
    const auto path = history.Generation(changedFallback->first);
    gameData = std::move(changedFallback->second);
    try {
      UpdateGamedata();
      chosen = changedFallback->first;
      // The file was rejected during the walk; now that it is in use it has to leave the list, or
      // it would be put aside as unusable.
      std::erase_if(rejected, [&](const Rejected& r) { return r.path == path; });
    } catch (const std::exception& e) {
      for (auto& r : rejected)
        if (r.path == path) r.why += std::string("; reconciling failed: ") + e.what();
    }
  }
  // Nothing rejected means that each generation tried before the chosen one was absent. With first
  // = 0, a chosen value of 1 means the newest file is missing, and -1 means there is no save at
  // all.
  if (rejected.empty()) {
    if (chosen < 0) ResetData();  // no save yet
    else if (chosen > first)
      Log::Warning("the newest save is missing; loaded the earlier save \"" + history.Generation(chosen).string() +
                   "\"");
    return chosen >= 0;
  }
  // Kept before anything can overwrite them, so the progress can still be recovered.
  std::string kept;
  for (const auto& r : rejected) {
    const auto aside = SaveFile::KeepAside(r.path);
    kept += (kept.empty() ? "" : "; ") + std::string("\"") + r.path.string() + "\" (" + r.why + ") " +
            (aside ? "kept as \"" + aside->string() + "\"" : std::string("could not be kept aside"));
  }
  if (chosen >= 0) {
    Log::Warning("save not usable: " + kept + "; loaded the earlier save \"" + history.Generation(chosen).string() +
                 "\"");
    return true;
  }
  Log::Error("save not usable: " + kept + "; no earlier save is usable, starting a new game");
  ResetData();
  return false;
}

// Builds the record in a local and installs it whole at the end. The heart stamp is in UTC and the
// first-day stamp in local time, so the two must not be compared with each other.
void DataController::ResetData() {
  GameData d;
  d.heart = MAX_ENERGY;
  d.heartTimeStamp = UtcNowStamp();
  d.firstDayTimeStamp = LocalNowStamp();
  AppendTableItems(d.items);
  if (auto* boosts = BoostTable())
    for (const auto& b : *boosts) d.boosts.push_back(NewBoost(static_cast<int>(b.id)));
  if (auto* levels = LevelTable())
    for (const auto& l : *levels) d.levels.push_back({l.chapter, l.id, 0});
  gameData = std::move(d);
}

// Reconciles items, then boosts, then levels. Saved progress wins over table defaults, and rows
// the save lacks are added. The level part can return early, so a new step belongs before it.
void DataController::UpdateGamedata() {
  if (!gameData) return;
  GameData& d = *gameData;

  std::vector<ItemState> fresh;
  // A save may hold items in three separate lists. They go to the front of the new list, where
  // they win ties in the merge below, and are cleared so that they are not folded in again on the
  // next load.
  if (!d.machines.empty() || !d.ingredients.empty() || !d.rooms.empty()) {
    for (const auto& s : d.machines) fresh.push_back(s);
    for (const auto& s : d.rooms) fresh.push_back(s);
    for (const auto& s : d.ingredients) fresh.push_back(s);
    d.machines.clear();
    d.ingredients.clear();
    d.rooms.clear();
  }
  // Marks where table rows begin, so the test below notices missing tables even when the three
  // lists have already filled part of `fresh`.
  const std::size_t tableStart = fresh.size();
  AppendTableItems(fresh);
  if (fresh.size() == tableStart && !d.items.empty()) {
    // Without item tables (missing or unreadable) every upgrade would be dropped here
    // and overwritten by the next save.
    Log::Error("no item tables; the saved upgrade levels are kept as they are");
    fresh.insert(fresh.end(), d.items.begin(), d.items.end());
  } else {
    // Walking an id's saved states in order, each one at or above the entry's level
    // replacing it, ends on the last state of the highest level (when that is at or
    // above the entry's own; a level below the table's start is ignored).
    std::unordered_map<int, const ItemState*> best;
    // The map points into d.items, which therefore must not change until the new list replaces it
    // further down.
    best.reserve(d.items.size());
    for (const auto& saved : d.items) {
      auto [it, added] = best.try_emplace(saved.id, &saved);
      if (!added && saved.level >= it->second->level) it->second = &saved;
    }
    // Saved levels 2, 3, 3 of one id leave the second 3 in `best`. An entry at level 1 takes over
    // that whole state, time stamp included, while an entry at level 4 stays as it is.
    for (auto& entry : fresh)
      if (auto it = best.find(entry.id); it != best.end() && it->second->level >= entry.level) entry = *it->second;
  }
  // Duplicates merge into the first place of their id, taking the first state of the
  // highest level.
  {
    std::vector<ItemState> merged;
    merged.reserve(fresh.size());
    std::unordered_map<int, std::size_t> at;
    at.reserve(fresh.size());
    // The comparison is strict here, unlike the one above: on equal levels the earlier state
    // stays. An id at level 3 from the separate lists and at level 1 from the table keeps the
    // first place and level 3.
    for (const auto& entry : fresh) {
      auto [it, added] = at.try_emplace(entry.id, merged.size());
      if (added) merged.push_back(entry);
      else if (entry.level > merged[it->second].level)
        merged[it->second] = entry;
    }
    fresh = std::move(merged);
  }
  d.items = std::move(fresh);

  // A record with fewer boosts than the table is rebuilt in table order: known ids keep their
  // saved state, new ones start with kNewBoostQuantity, and saved ids the table lacks drop out.
  if (auto* table = BoostTable(); table && d.boosts.size() < table->size()) {
    std::vector<BoostState> boosts;
    boosts.reserve(table->size());
    for (const auto& b : *table) {
      const int id = static_cast<int>(b.id);
      const BoostState* saved = d.GetBoost(id);
      boosts.push_back(saved ? *saved : NewBoost(id));
    }
    d.boosts = std::move(boosts);
  }

  const auto* levels = LevelTable();
  const std::size_t tableLevels = levels ? levels->size() : 0;
  // Without a level table the count is 0, so any saved level states are kept untouched rather than
  // matched against nothing.
  if (tableLevels < d.levels.size()) return;
  // Of duplicate level states the first won one stays; when none is won, the last.
  auto& states = d.levels;
  auto keyOf = [](const LevelState& l) {
    // Chapter goes into the high 32 bits and id into the low ones: 2_3 gives 2 * 4294967296 + 3 =
    // 8589934595. Casting to 32 bits unsigned first keeps a negative id from spreading its sign
    // over the chapter's half.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(l.chapterId)) << 32) |
           static_cast<std::uint32_t>(l.id);
  };
  {
    std::unordered_map<std::uint64_t, std::size_t> survivor;
    survivor.reserve(states.size());
    for (std::size_t i = 0; i < states.size(); ++i) {
      auto [it, added] = survivor.try_emplace(keyOf(states[i]), i);
      // A level of 1 means won. States 0, 1, 0, 1 of one key move the survivor from index 0 to 1,
      // where it stays; states 0, 0 end on index 1.
      if (!added && states[it->second].level != 1) it->second = i;
    }
    std::vector<LevelState> kept;
    kept.reserve(survivor.size());
    // A second pass by index keeps the saved order, which walking the unordered map would lose.
    for (std::size_t i = 0; i < states.size(); ++i)
      if (survivor[keyOf(states[i])] == i) kept.push_back(states[i]);
    states = std::move(kept);
  }
  if (levels) {
    std::unordered_set<std::uint64_t> present;
    // insert() reports whether the key was new, so in the loop below a table level is appended
    // when it is absent, and just once even if the table repeats it.
    for (const auto& s : states) present.insert(keyOf(s));
    for (const auto& l : *levels)
      if (present.insert(keyOf({l.chapter, l.id, 0})).second) states.push_back({l.chapter, l.id, 0});
  }
}

// ---- properties ----

int DataController::Coin() const { return gameData ? gameData->coin : 0; }
int DataController::Gem() const { return gameData ? gameData->gem : 0; }
int DataController::Heart() const { return gameData ? gameData->heart : 0; }
int DataController::UnlimitedHeartDuration() const { return gameData ? gameData->unlimitedHeartDuration : 0; }

void DataController::SetCoin(std::int64_t value) {
  if (!gameData) return;
  gameData->coin = ClampToInt(value);
  SaveData();
}

void DataController::SetGem(std::int64_t value) {
  if (!gameData) return;
  gameData->gem = ClampToInt(value);
  SaveData();
}

void DataController::SetHeart(int value) {
  if (!gameData) return;
  // Compares with the old count, so it has to run before the assignment below. With a maximum of
  // 5, going 3 to 4 or 5 to 4 restarts the period; going 4 to 3 leaves the one already under way.
  if (value > gameData->heart || (value == MAX_ENERGY - 1 && gameData->heart == MAX_ENERGY))
    gameData->heartTimeStamp = UtcNowStamp();
  gameData->heart = std::clamp(value, 0, MAX_ENERGY);
  // Called once the record holds the new count, so a listener that reads Heart() sees it, and
  // before the file is written.
  if (const auto& changed = Dependants().dataChanged) changed();
  SaveData();
}

void DataController::SetUnlimitedHeartDuration(int value) {
  if (!gameData) return;
  gameData->unlimitedHeartDuration = std::max(0, value);
  gameData->unlimitedHeartTimeStamp = UtcNowStamp();
  SaveData();
}

void DataController::SetHeartRefill(int heart, double heartTimeStamp) {
  if (!gameData) return;
  gameData->heart = std::clamp(heart, 0, MAX_ENERGY);
  gameData->heartTimeStamp = heartTimeStamp;
  if (const auto& changed = Dependants().dataChanged) changed();
  SaveData();
}

bool DataController::PayLevelReward(int chapter, int id, int coins, const std::function<void(GameData&)>& alsoPay) {
  LevelState* state = GetLevelById(chapter, id);
  if (!state) {
    Log::Warning("level " + std::to_string(chapter) + "_" + std::to_string(id) + " is not in the save; nothing paid");
    return false;
  }
  if (state->level == 1) return false;
  // Marked before anything is paid, so a nested call for the same level from `alsoPay` is refused
  // as already won.
  state->level = 1;
  gameData->coin = ClampToInt(static_cast<std::int64_t>(gameData->coin) + std::max(0, coins));
  // Written directly because SetHeart would restart the refill period and save halfway through the
  // reward. A full stock stays full: min(5, 5 + 1) = 5.
  gameData->heart = std::min(MAX_ENERGY, std::max(0, gameData->heart) + 1);
  // The callback should change the record it is given; a setter such as SetCoin would write the
  // file before the reward is complete. `state` is not used after this call, as the callback may
  // grow the level list and move its elements.
  if (alsoPay) alsoPay(*gameData);
  SaveData();
  return true;
}

// ---- items, levels, boosts ----

bool DataController::HasItem(int id) const { return gameData && gameData->GetItem(id); }

int DataController::GetItemLevel(int id) {
  ItemState* item = gameData ? gameData->GetItem(id) : nullptr;
  // An unknown item, or any item before the load, reads as level 1.
  if (!item) return 1;
  if (auto* hotels = HotelDataController::TryInstance())
    if (const ItemData* data = hotels->GetItemDataById(id)) {
      // An empty array would give level 0, which no per-level array can be indexed by.
      const int maxLevel = std::max(1, static_cast<int>(data->upgradeDuration.size()));
      // Changes the record itself and not just the result; the next save carries the lowered level
      // to disk.
      if (item->level > maxLevel) item->level = maxLevel;
    }
  return item->level;
}

void DataController::SetItemLevel(int id, int level) {
  // The limit of 5 is the same for all items: an item with 3 upgradeDuration entries can be set to
  // 5 here and is lowered to 3 by the next GetItemLevel.
  if (ItemState* item = gameData ? gameData->GetItem(id) : nullptr) item->level = std::clamp(level, 1, 5);
}

void DataController::SetItemStamp(int id, double stamp) {
  ItemState* item = gameData ? gameData->GetItem(id) : nullptr;
  if (!item) return;
  item->timeStamp = stamp;
  // This flag lives in the key-value storage, apart from the save file; the stamp itself reaches
  // the disk with a later SaveData.
  if (stamp == 0 && Engine::HasCurrent()) Engine::Current().Storage().SetInt(std::to_string(id), 1);
}

LevelState* DataController::GetLevelById(int chapter, int id) {
  // The pointer leads into the current record, so do not hold it across LoadData or ResetData,
  // which replace that record.
  return gameData ? gameData->GetLevel(chapter, id) : nullptr;
}

int DataController::GetBoostQuantity(int id) const {
  const BoostState* boost = gameData ? gameData->GetBoost(id) : nullptr;
  return boost ? boost->quantity : 0;
}

void DataController::AddBoost(int id, int quantity) {
  if (!gameData) return;
  BoostState* boost = gameData->GetBoost(id);
  if (!boost) {
    BoostState fresh = NewBoost(id);
    // Starts from 0 instead of the usual 3, so that a boost the record lacked ends with exactly
    // the amount added.
    fresh.quantity = 0;
    gameData->boosts.push_back(fresh);
    // Taken after push_back, which may move the elements of the list.
    boost = &gameData->boosts.back();
  }
  // A negative quantity takes boosts away, stopping at 0.
  boost->quantity = ClampToInt(static_cast<std::int64_t>(boost->quantity) + quantity);
  SaveData();
}

void DataController::UseBoost(int id) {
  BoostState* boost = gameData ? gameData->GetBoost(id) : nullptr;
  if (!boost) return;
  // With a quantity of 3, the first use leaves 3 and the second leaves 2. The first use goes
  // through even at a quantity of 0.
  if (boost->firstTime) {
    boost->firstTime = false;
    return;
  }
  boost->quantity = std::max(0, boost->quantity - 1);
  SaveData();
}

// ---- one-shot events ----

bool DataController::HasTutorial(int id) const {
  // Also false before the save has loaded, which a caller cannot tell from an event that has not
  // happened.
  return gameData &&
         std::find(gameData->tutorialsData.begin(), gameData->tutorialsData.end(), id) != gameData->tutorialsData.end();
}

void DataController::AddTutorialAndSave(int id) {
  if (!gameData) return;
  // Appended without a search for duplicates; HasTutorial needs just one match, so a repeated id
  // does not change its answer.
  gameData->tutorialsData.push_back(id);
  SaveData();
}

}  // namespace hotel
