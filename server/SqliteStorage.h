/*
 * Gives the Storage interface a home in a single SQLite database file, from logins and events to
 * gift codes and cloud saves. Open is the way in, since the constructor is private, and it hands
 * the caller sole ownership. The request methods share one connection and its cached statements
 * behind one mutex, while a background thread with its own mutex and wake signal looks after
 * checkpoints.
 */
#pragma once
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Storage.h"

// Forward declarations suffice for the pointers here and keep sqlite3.h out of the files that
// include this header.
struct sqlite3;
struct sqlite3_stmt;

namespace hotel::server {

// One SQLite file in write-ahead-log mode. One connection, used under a lock: SQLite
// writes one transaction at a time anyway, and the statements are prepared once.
class SqliteStorage final : public Storage {
 public:
  static std::unique_ptr<SqliteStorage> Open(const std::filesystem::path& file, std::string* error);
  ~SqliteStorage() override;

  std::int64_t LoginDevice(const LoginRecord& login, std::int64_t now) override;
  bool PlayerExists(std::int64_t playerId) override;
  void SetLanguage(std::int64_t playerId, const std::string& lang) override;
  bool AddEvent(const EventRecord& event) override;
  std::vector<bool> AddEvents(const std::vector<EventRecord>& events) override;
  void SetUserProperty(std::int64_t playerId, const std::string& name, const std::string& value) override;
  void SetConfig(const std::string& key, const std::string& value) override;
  bool DeleteConfig(const std::string& key) override;
  std::map<std::string, std::string> AllConfig() override;
  void AddGiftCode(const std::string& code, const std::string& packJson, int giftType, std::int64_t uses,
                   std::int64_t until) override;
  GiftRedemption RedeemGiftCode(const std::string& code, std::int64_t playerId, std::int64_t now) override;
  Account FindOrCreateAccount(const std::string& provider, const std::string& subject, const std::string& secretIfNew,
                              std::int64_t now) override;
  void LinkPlayer(std::int64_t playerId, std::int64_t accountId) override;
  std::int64_t LinkedAccount(std::int64_t playerId) override;
  CloudSave ReadSave(std::int64_t accountId) override;
  CloudWrite WriteSave(std::int64_t accountId, std::int64_t baseVersion, const std::string& data,
                       std::int64_t now) override;
  std::vector<LevelStats> Stats() override;
  bool ClaimMarker(const std::string& key, const std::string& value, std::int64_t now) override;
  std::optional<std::string> Marker(const std::string& key) override;
  void SetMarker(const std::string& key, const std::string& value, std::int64_t now) override;

  class Statement;

 private:
  SqliteStorage() = default;
  bool Migrate(std::string* error);
  Statement& Prepared(const char* sql);
  void Exec(const char* sql);
  // std::mutex is not recursive: taking mutex_ again in here would deadlock a caller that already
  // holds it.
  bool InsertEvent(const EventRecord& event);  // under the lock

  // The path is taken by value, so the thread works on its own copy whatever happens to the
  // caller's.
  void CheckpointLoop(std::filesystem::path file);

  sqlite3* db_ = nullptr;
  std::mutex mutex_;
  // Checkpoints run on their own connection and thread, so no request waits for one.
  std::mutex checkpointMutex_;
  std::condition_variable checkpointWake_;
  // A plain bool, not an atomic: both threads need checkpointMutex_ to touch it.
  bool stopping_ = false;
  // Must be joined before destruction, because destroying a joinable std::thread ends the process.
  std::thread checkpointer_;
  // Keyed by the pointer, not the text: equal SQL at two addresses can take two entries, and a key
  // must stay valid and unchanged as long as the map does. String literals meet that.
  std::map<const char*, std::unique_ptr<Statement>> statements_;
};

}  // namespace hotel::server
