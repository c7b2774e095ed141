/*
 * Declares the storage that several threads of a process can use at once, each operation borrowing
 * one connection. Open is the only way to get an object, and it hands out one whose schema and
 * pool are ready. The mutex and the condition variable protect only the list of idle connections,
 * not the queries, which run in parallel on separate connections.
 */
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <pqxx/connection>

#include "Storage.h"

namespace hotel::server {

// PostgreSQL, shared by any number of server processes. A small pool of connections,
// each with every statement prepared when it opens.
class PostgresStorage final : public Storage {
 public:
  // The number of connections is also the number of operations that can run at once; further
  // callers wait. It must be at least 1, or the first operation would wait for ever.
  static std::unique_ptr<PostgresStorage> Open(const std::string& url, std::string* error, int connections = 8);
  ~PostgresStorage() override;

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

 private:
  // Defined in the source file; nested so that it can reach the private pool members.
  class Lease;
  PostgresStorage() = default;
  // Kept after Open so that a Lease can replace a connection that has closed.
  std::string url_;
  std::mutex mutex_;
  // Signalled once for each connection put back, under mutex_.
  std::condition_variable freed_;
  // Holds only connections not in use. One on lease is owned by its Lease until that is destroyed.
  std::vector<std::unique_ptr<pqxx::connection>> idle_;
};

}  // namespace hotel::server
