#include "data/DataController.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "data/BoostDataController.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "data/SaveFile.h"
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

int ClampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

// Every table item in new-game order: machines, ingredients, rooms (rooms at level 1).
void AppendTableItems(std::vector<ItemState>& items) {
  auto* hotels = HotelDataController::TryInstance();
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
  if (startUpDone_ || !registered() || !gameObject().activeInHierarchy()) return;
  if (Engine::Current().Routines().IsRunning(loading_)) return;
  loading_ = StartRoutine(StartUp(this));
}

Routine DataController::StartUp(Ref<DataController> self) {
  co_await WaitRealtime(RealSeconds(kLoadDelaySeconds));
  if (!self) co_return;
  self->LoadData();
  self->StartDependants();
}

void DataController::StartDependants() {
  startUpDone_ = true;
  TutorialRecords::SetCurrent(this);
  const SaveDependants hooks = Dependants();
  if (hooks.gameEventsReady) hooks.gameEventsReady();
  if (hooks.loadPlayerClassify) hooks.loadPlayerClassify();
  if (hooks.loadAdsData) hooks.loadAdsData();
  if (hooks.initLocalPush) hooks.initLocalPush();
  if (auto* levels = LevelDataController::TryInstance()) levels->InitCurrentLevel();
  if (hooks.initializeEvents) hooks.initializeEvents();
}

void DataController::OnDestroy() {
  if (TutorialRecords::Current() == this) TutorialRecords::SetCurrent(nullptr);
}

DataController::~DataController() {
  if (TutorialRecords::Current() == this) TutorialRecords::SetCurrent(nullptr);
}

void DataController::Update() {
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
    std::filesystem::create_directories(dataPath.parent_path(), ec);
    std::string error;
    if (!SaveFile::Write(dataPath, ToJson(*gameData), KEY, &error)) Log::Error("save not written: " + error);
  }
  timeStamp = Engine::HasCurrent() ? Time::time() : 0;
  isDataDirty = true;
}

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
  std::string error;
  std::optional<std::string> json = SaveFile::Read(dataPath, KEY, &error);
  if (!json && error.empty()) {  // no save yet
    ResetData();
    return false;
  }
  if (json) {
    GameData loaded;
    if (FromJson(*json, loaded, &error)) {
      gameData = std::move(loaded);
      try {
        UpdateGamedata();
        return true;
      } catch (const std::exception& e) {
        error = std::string("reconciling failed: ") + e.what();
      }
    }
  }
  Log::Error("the save could not be used: " + error);
  // Kept before the new game can overwrite it, so the progress can still be recovered.
  if (auto kept = SaveFile::KeepAside(dataPath))
    Log::Warning("the unusable save was kept as '" + kept->string() + "'; starting a new game");
  else
    Log::Error("the unusable save could not be kept aside; the next save replaces it");
  ResetData();
  return false;
}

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

void DataController::UpdateGamedata() {
  if (!gameData) return;
  GameData& d = *gameData;

  std::vector<ItemState> fresh;
  if (!d.machines.empty() || !d.ingredients.empty() || !d.rooms.empty()) {
    for (const auto& s : d.machines) fresh.push_back(s);
    for (const auto& s : d.rooms) fresh.push_back(s);
    for (const auto& s : d.ingredients) fresh.push_back(s);
    d.machines.clear();
    d.ingredients.clear();
    d.rooms.clear();
  }
  const std::size_t tableStart = fresh.size();
  AppendTableItems(fresh);
  if (fresh.size() == tableStart && !d.items.empty()) {
    // Without item tables (missing or unreadable) every upgrade would be dropped here
    // and overwritten by the next save.
    Log::Error("no item tables; the saved upgrade levels are kept as they are");
    fresh.insert(fresh.end(), d.items.begin(), d.items.end());
  } else {
    // A saved state at or above the entry's level wins; one below the table's
    // starting level is ignored.
    for (auto& entry : fresh)
      for (const auto& saved : d.items)
        if (saved.id == entry.id && saved.level >= entry.level) entry = saved;
  }
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    for (std::size_t j = i + 1; j < fresh.size();) {
      if (fresh[j].id != fresh[i].id) {
        ++j;
        continue;
      }
      if (fresh[j].level > fresh[i].level) fresh[i] = fresh[j];
      fresh.erase(fresh.begin() + static_cast<std::ptrdiff_t>(j));
    }
  }
  d.items = std::move(fresh);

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
  if (tableLevels < d.levels.size()) return;
  auto& states = d.levels;
  for (std::size_t i = 0; i < states.size(); ++i) {
    for (std::size_t j = i + 1; j < states.size();) {
      if (states[j].chapterId != states[i].chapterId || states[j].id != states[i].id) {
        ++j;
        continue;
      }
      if (states[i].level == 1) {
        states.erase(states.begin() + static_cast<std::ptrdiff_t>(j));
      } else {
        // The earlier goes; the later one now stands at i and meets the rest afresh.
        states.erase(states.begin() + static_cast<std::ptrdiff_t>(i));
        j = i + 1;
      }
    }
  }
  if (levels)
    for (const auto& l : *levels)
      if (!d.GetLevel(l.chapter, l.id)) states.push_back({l.chapter, l.id, 0});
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
  if (value > gameData->heart || (value == MAX_ENERGY - 1 && gameData->heart == MAX_ENERGY))
    gameData->heartTimeStamp = UtcNowStamp();
  gameData->heart = std::clamp(value, 0, MAX_ENERGY);
  if (const auto& changed = Dependants().dataChanged) changed();
  SaveData();
}

void DataController::SetUnlimitedHeartDuration(int value) {
  if (!gameData) return;
  gameData->unlimitedHeartDuration = std::max(0, value);
  gameData->unlimitedHeartTimeStamp = UtcNowStamp();
  SaveData();
}

// ---- items, levels, boosts ----

bool DataController::HasItem(int id) const { return gameData && gameData->GetItem(id); }

int DataController::GetItemLevel(int id) {
  ItemState* item = gameData ? gameData->GetItem(id) : nullptr;
  if (!item) return 1;
  if (auto* hotels = HotelDataController::TryInstance())
    if (const ItemData* data = hotels->GetItemDataById(id)) {
      // An empty array would give level 0, which no per-level array can be indexed by.
      const int maxLevel = std::max(1, static_cast<int>(data->upgradeDuration.size()));
      if (item->level > maxLevel) item->level = maxLevel;
    }
  return item->level;
}

void DataController::SetItemLevel(int id, int level) {
  if (ItemState* item = gameData ? gameData->GetItem(id) : nullptr) item->level = std::clamp(level, 1, 5);
}

void DataController::SetItemStamp(int id, double stamp) {
  ItemState* item = gameData ? gameData->GetItem(id) : nullptr;
  if (!item) return;
  item->timeStamp = stamp;
  if (stamp == 0 && Engine::HasCurrent()) Engine::Current().Storage().SetInt(std::to_string(id), 1);
}

LevelState* DataController::GetLevelById(int chapter, int id) {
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
    fresh.quantity = 0;
    gameData->boosts.push_back(fresh);
    boost = &gameData->boosts.back();
  }
  boost->quantity = ClampToInt(static_cast<std::int64_t>(boost->quantity) + quantity);
  SaveData();
}

void DataController::UseBoost(int id) {
  BoostState* boost = gameData ? gameData->GetBoost(id) : nullptr;
  if (!boost) return;
  if (boost->firstTime) {
    boost->firstTime = false;
    return;
  }
  boost->quantity = std::max(0, boost->quantity - 1);
  SaveData();
}

// ---- one-shot events ----

bool DataController::HasTutorial(int id) const {
  return gameData && std::find(gameData->tutorialsData.begin(), gameData->tutorialsData.end(), id) !=
                         gameData->tutorialsData.end();
}

void DataController::AddTutorialAndSave(int id) {
  if (!gameData) return;
  gameData->tutorialsData.push_back(id);
  SaveData();
}

}  // namespace hotel
