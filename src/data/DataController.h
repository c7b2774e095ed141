#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "data/GameData.h"
#include "data/TutorialRecords.h"
#include "platform/Routine.h"
#include "platform/Singleton.h"

namespace hotel {

class SaveHistory;

// Controllers that start once the save has loaded and that do not exist yet; each
// fills its hook when it is written. Called in this order, after the one-shot events.
struct SaveDependants {
  std::function<void()> gameEventsReady;     // one-shot events: the records are there
  std::function<void()> loadPlayerClassify;  // player classification
  std::function<void()> loadAdsData;         // ad counters
  std::function<void()> initLocalPush;       // local notifications
  // (the current-level choice runs here)
  std::function<void()> initializeEvents;  // timed-event framework
  std::function<void()> dataChanged;       // coins, gems or hearts changed (the bus announces it)
};

// Owns the player's progress: one GameData record, written to "data.dat" in the data
// folder after every change, read once at start-up and reconciled with the tables.
// gameData is absent for the first half second after registration; nothing may read
// it before it has loaded.
class DataController : public Singleton<DataController>, public TutorialRecords {
 public:
  static constexpr int HEART_REPLENISH_TIME = 1800;  // seconds per heart
  static constexpr int MAX_ENERGY = 5;
  static constexpr const char* kFileName = "data.dat";
  static constexpr double kLoadDelaySeconds = 0.5;  // real time
  static constexpr double kCloudDelaySeconds = 5;   // game time after the last save
  static constexpr int kNewBoostQuantity = 3;

  std::u16string KEY;              // scrambles the file; from the build settings, never logged
  std::filesystem::path dataPath;  // empty without a data folder: nothing is written
  std::optional<GameData> gameData;
  bool isDataDirty = false;  // a save happened that the cloud has not seen
  double timeStamp = 0;      // game time of the last save

  static SaveDependants& Dependants();
  // The save generation the next load starts from: 0 the newest, 1 the one before it,
  // and so on (SaveHistory); the player's way back to an earlier save.
  static int& StartGeneration();

  int Coin() const;
  void SetCoin(std::int64_t value);  // clamped to 0..2147483647, saved
  int Gem() const;
  void SetGem(std::int64_t value);
  int Heart() const;
  // A gain, or spending the first heart of a full stock, restarts the refill period.
  // Clamped to 0..MAX_ENERGY; announces OnDataChange; saved.
  void SetHeart(int value);
  int UnlimitedHeartDuration() const;
  void SetUnlimitedHeartDuration(int value);  // at least 0, stamped now, saved
  // The refill clock's result, as it computed it (no restamp of its own): clamped to
  // 0..MAX_ENERGY; announces OnDataChange; saved.
  void SetHeartRefill(int heart, double heartTimeStamp);
  // Marks a just-won level and pays for it (its coins, one heart without restarting
  // the refill period, and whatever `alsoPay` adds) in one save, so that a game closed
  // at any moment holds all of it or none. False, paying nothing, when the level is
  // unknown or already won.
  bool PayLevelReward(int chapter, int id, int coins, const std::function<void(GameData&)>& alsoPay = {});

  bool HasItem(int id) const;
  // A saved level above the item's maximum (its upgradeDuration length) is lowered to it.
  int GetItemLevel(int id);
  // Clamped to 1..5; not saved by itself.
  void SetItemLevel(int id, int level);
  // A stamp of 0 (upgrade finished) also raises the item's upgrade-effect flag: the
  // key-value setting named by the item id.
  void SetItemStamp(int id, double stamp);
  LevelState* GetLevelById(int chapter, int id);
  int GetBoostQuantity(int id) const;
  void AddBoost(int id, int quantity);  // saved
  // The first use of every boost is free (and not saved at that moment).
  void UseBoost(int id);

  // Writes the file (replacing it whole), then restarts the cloud-copy delay.
  void SaveData();
  // Reads, decodes and reconciles the newest usable save generation. A generation that
  // cannot be read cleanly (damaged, a field missing or unreadable, a value no writer
  // produces, content this game did not write) is kept aside and the next older one
  // tried; a new game only when none is usable. True when a saved game was loaded.
  bool LoadData();
  // A new game built from the tables; the next save writes it.
  void ResetData();
  // Reconciles the loaded record with the tables.
  void UpdateGamedata();

  // One-shot events' completions live in tutorialsData.
  bool HasTutorial(int id) const override;
  void AddTutorialAndSave(int id) override;

  void Update() override;
  void OnEnable() override;
  void OnDestroy() override;
  ~DataController() override;

 protected:
  void OnRegistration() override;

 private:
  static Routine StartUp(Ref<DataController> self);
  // One generation read cleanly, or nullopt with the reason (empty when it is absent).
  // `changed`: it reads cleanly but its digest is not one this game recorded.
  std::optional<GameData> ReadSaveGeneration(const SaveHistory& history, int n, std::string* problem,
                                             bool* changed) const;
  void StartLoading();
  void StartDependants();
  RoutineHandle loading_;
  bool startUpDone_ = false;
};

}  // namespace hotel
