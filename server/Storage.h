#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hotel::server {

// A report the game sent (level tracking, task, language, analytics event). `requestId`
// is the client's key of the report: a re-send of one already stored is not stored again.
struct EventRecord {
  std::string requestId;  // may be empty: then nothing is deduplicated
  std::int64_t playerId = 0;
  std::string kind;  // "user_event", "analytic", "language", "analytics"
  std::string name;
  std::string value;
  std::int64_t num = 0;
  std::string body;       // the request's JSON as received
  std::int64_t time = 0;  // unix seconds
};

struct LoginRecord {
  std::string deviceId, appId, version, os, lang, userType;
};

enum class GiftOutcome { Granted, Unknown, Expired, UsedUp, AlreadyRedeemed };
struct GiftRedemption {
  GiftOutcome outcome = GiftOutcome::Unknown;
  std::string pack;  // JSON of the gift when granted
  int giftType = 0;
};

struct CloudSave {
  std::int64_t version = 0;  // 0: no copy yet
  std::string data;
};
struct CloudWrite {
  bool written = false;
  std::int64_t version = 0;  // the new version, or the stored one when refused
};

struct Account {
  std::int64_t id = 0;
  std::string secret;  // "salt:hash" of the account's credential
  bool created = false;
};

struct LevelStats {
  std::string level;  // "chapter_id"
  std::int64_t starts = 0, wins = 0, losses = 0, quits = 0;
};

// Everything the server keeps. One implementation per database; each creates and
// migrates its schema when opened, and runs only prepared statements. Safe to call from
// the server's request threads at once.
class Storage {
 public:
  virtual ~Storage() = default;

  // The player behind a device, created on its first login.
  virtual std::int64_t LoginDevice(const LoginRecord& login, std::int64_t now) = 0;
  virtual bool PlayerExists(std::int64_t playerId) = 0;
  virtual void SetLanguage(std::int64_t playerId, const std::string& lang) = 0;
  // False when a report with the same request id was stored before.
  virtual bool AddEvent(const EventRecord& event) = 0;
  // Several reports in one transaction; one answer per report, as AddEvent's.
  virtual std::vector<bool> AddEvents(const std::vector<EventRecord>& events) {
    std::vector<bool> stored;
    for (const auto& e : events) stored.push_back(AddEvent(e));
    return stored;
  }
  virtual void SetUserProperty(std::int64_t playerId, const std::string& name, const std::string& value) = 0;

  virtual void SetConfig(const std::string& key, const std::string& value) = 0;
  virtual bool DeleteConfig(const std::string& key) = 0;
  virtual std::map<std::string, std::string> AllConfig() = 0;

  // `uses` < 0: unlimited; `until` 0: never expires.
  virtual void AddGiftCode(const std::string& code, const std::string& packJson, int giftType, std::int64_t uses,
                           std::int64_t until) = 0;
  // Each player redeems a code once, while it has uses left and has not expired.
  virtual GiftRedemption RedeemGiftCode(const std::string& code, std::int64_t playerId, std::int64_t now) = 0;

  // The account of (provider, subject); created with `secretIfNew` when there is none.
  virtual Account FindOrCreateAccount(const std::string& provider, const std::string& subject,
                                      const std::string& secretIfNew, std::int64_t now) = 0;
  // Which account a player's device is signed in to (0: none).
  virtual void LinkPlayer(std::int64_t playerId, std::int64_t accountId) = 0;
  virtual std::int64_t LinkedAccount(std::int64_t playerId) = 0;

  virtual CloudSave ReadSave(std::int64_t accountId) = 0;
  // Written only when `baseVersion` is the stored version (0 for the first copy).
  virtual CloudWrite WriteSave(std::int64_t accountId, std::int64_t baseVersion, const std::string& data,
                               std::int64_t now) = 0;

  virtual std::vector<LevelStats> Stats() = 0;

  // Accounts: one-time markers (nonces, authorization codes, link rewards, revocations).
  // Stores `value` under `key` unless the key exists; true when this call stored it.
  virtual bool ClaimMarker(const std::string& key, const std::string& value, std::int64_t now) = 0;
  virtual std::optional<std::string> Marker(const std::string& key) = 0;
  virtual void SetMarker(const std::string& key, const std::string& value, std::int64_t now) = 0;
};

// "postgresql://..." opens PostgreSQL; anything else is refused. Empty: the SQLite file
// in `dataDir`.
std::unique_ptr<Storage> OpenStorage(const std::string& databaseUrl, const std::string& dataDir, std::string* error);

}  // namespace hotel::server
