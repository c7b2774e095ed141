/*
 * Keeps players, events, configuration, gift codes, accounts, cloud saves and markers in
 * PostgreSQL. Open first brings the schema up to date over a connection of its own, then fills the
 * pool with connections that have kStatements prepared. An operation takes a Lease, starts a
 * transaction on it, runs its statements by name and commits if it writes; the marker operations
 * send their SQL text with parameters instead. Conflicts between servers are settled by the
 * database itself, through unique keys, row locks and conditional updates, since mutex_ guards
 * only the pool of this process.
 */
#include "PostgresStorage.h"

#include <pqxx/pqxx>

namespace hotel::server {
namespace {
// Schema versions, applied in order under an advisory lock so that servers starting
// together do not race.
const char* const kMigrations[] = {
    R"(CREATE TABLE players (id BIGSERIAL PRIMARY KEY, device_id TEXT NOT NULL UNIQUE, app_id TEXT, version TEXT,
         os TEXT, lang TEXT, user_type TEXT, created BIGINT, last_login BIGINT);
       CREATE TABLE events (id BIGSERIAL PRIMARY KEY, request_id TEXT UNIQUE, player_id BIGINT, kind TEXT NOT NULL,
         name TEXT, value TEXT, num BIGINT, body TEXT, time BIGINT);
       CREATE INDEX events_kind_name ON events(kind, name);
       CREATE TABLE user_properties (player_id BIGINT, name TEXT, value TEXT, PRIMARY KEY(player_id, name));
       CREATE TABLE config (key TEXT PRIMARY KEY, value TEXT NOT NULL);
       CREATE TABLE gift_codes (code TEXT PRIMARY KEY, pack TEXT NOT NULL, gift_type INTEGER NOT NULL,
         uses_left BIGINT NOT NULL, until BIGINT NOT NULL);
       CREATE TABLE gift_redemptions (code TEXT, player_id BIGINT, time BIGINT, PRIMARY KEY(code, player_id));
       CREATE TABLE accounts (id BIGSERIAL PRIMARY KEY, provider TEXT NOT NULL, subject TEXT NOT NULL,
         secret TEXT NOT NULL, created BIGINT, UNIQUE(provider, subject));
       CREATE TABLE player_accounts (player_id BIGINT PRIMARY KEY, account_id BIGINT NOT NULL);
       CREATE TABLE cloud_saves (account_id BIGINT PRIMARY KEY, version BIGINT NOT NULL, data TEXT NOT NULL,
         updated BIGINT);)",
    // Accounts: one-time markers.
    R"(CREATE TABLE markers (key TEXT PRIMARY KEY, value TEXT NOT NULL, time BIGINT);)",
};

// Name and SQL pairs, prepared on each pooled connection and run by name, so a renamed entry must
// be renamed at its exec_prepared call too. Arguments are matched by position, and the order
// differs between entries: set_language takes the language before the player, next_save takes
// data, time, account, version. In login, $7 fills both created and last_login, but the conflict
// branch leaves created alone, so it keeps the time of the first login. In add_event, NULLIF turns
// an empty request id into NULL, and NULLs do not collide under UNIQUE.
const std::pair<const char*, const char*> kStatements[] = {
    {"login",
     "INSERT INTO players(device_id, app_id, version, os, lang, user_type, created, last_login) "
     "VALUES($1,$2,$3,$4,$5,$6,$7,$7) ON CONFLICT(device_id) DO UPDATE SET app_id=excluded.app_id, "
     "version=excluded.version, os=excluded.os, lang=excluded.lang, user_type=excluded.user_type, "
     "last_login=excluded.last_login RETURNING id"},
    {"player_exists", "SELECT 1 FROM players WHERE id=$1"},
    {"set_language", "UPDATE players SET lang=$1 WHERE id=$2"},
    {"add_event",
     "INSERT INTO events(request_id, player_id, kind, name, value, num, body, time) "
     "VALUES(NULLIF($1,''),$2,$3,$4,$5,$6,$7,$8) ON CONFLICT(request_id) DO NOTHING"},
    {"set_property",
     "INSERT INTO user_properties(player_id, name, value) VALUES($1,$2,$3) "
     "ON CONFLICT(player_id, name) DO UPDATE SET value=excluded.value"},
    {"set_config", "INSERT INTO config(key, value) VALUES($1,$2) ON CONFLICT(key) DO UPDATE SET value=excluded.value"},
    {"delete_config", "DELETE FROM config WHERE key=$1"},
    {"all_config", "SELECT key, value FROM config"},
    {"add_gift",
     "INSERT INTO gift_codes(code, pack, gift_type, uses_left, until) VALUES($1,$2,$3,$4,$5) "
     "ON CONFLICT(code) DO UPDATE SET pack=excluded.pack, gift_type=excluded.gift_type, "
     "uses_left=excluded.uses_left, until=excluded.until"},
    {"gift_lock", "SELECT pack, gift_type, uses_left, until FROM gift_codes WHERE code=$1 FOR UPDATE"},
    {"gift_redeem", "INSERT INTO gift_redemptions(code, player_id, time) VALUES($1,$2,$3) ON CONFLICT DO NOTHING"},
    {"gift_use", "UPDATE gift_codes SET uses_left=uses_left-1 WHERE code=$1 AND uses_left>0"},
    {"account_insert",
     "INSERT INTO accounts(provider, subject, secret, created) VALUES($1,$2,$3,$4) "
     "ON CONFLICT(provider, subject) DO NOTHING RETURNING id"},
    {"account_find", "SELECT id, secret FROM accounts WHERE provider=$1 AND subject=$2"},
    {"link",
     "INSERT INTO player_accounts(player_id, account_id) VALUES($1,$2) "
     "ON CONFLICT(player_id) DO UPDATE SET account_id=excluded.account_id"},
    {"unlink", "DELETE FROM player_accounts WHERE player_id=$1"},
    {"linked", "SELECT account_id FROM player_accounts WHERE player_id=$1"},
    {"read_save", "SELECT version, data FROM cloud_saves WHERE account_id=$1"},
    {"first_save",
     "INSERT INTO cloud_saves(account_id, version, data, updated) VALUES($1,1,$2,$3) "
     "ON CONFLICT(account_id) DO NOTHING"},
    {"next_save", "UPDATE cloud_saves SET version=version+1, data=$1, updated=$2 WHERE account_id=$3 AND version=$4"},
    {"save_version", "SELECT version FROM cloud_saves WHERE account_id=$1"},
    {"stats",
     "SELECT name, COUNT(*) FILTER (WHERE value='start'), COUNT(*) FILTER (WHERE value='win'), "
     "COUNT(*) FILTER (WHERE value='lose'), COUNT(*) FILTER (WHERE value='quit') FROM events "
     "WHERE kind='user_event' AND value IN ('start','win','lose','quit') GROUP BY name ORDER BY name"},
};
}  // namespace

// One connection taken from the pool for one operation; a broken one is replaced.
class PostgresStorage::Lease {
 public:
  // Blocks without a time limit until a connection is idle. An operation that already holds a
  // Lease must not take a second one: with the pool drained, each thread could wait for a
  // connection that another waiting thread holds.
  explicit Lease(PostgresStorage& owner) : owner_(owner) {
    std::unique_lock lock(owner_.mutex_);
    owner_.freed_.wait(lock, [&] { return !owner_.idle_.empty(); });
    // Taken from the back, where the destructor puts connections, so the one returned last is used
    // first.
    conn_ = std::move(owner_.idle_.back());
    owner_.idle_.pop_back();
  }
  // Returns exactly one connection whatever happened, so the pool keeps its size. Reconnecting is
  // done before the mutex is taken, so a slow connect does not hold up threads that use the other
  // connections.
  ~Lease() {
    if (!conn_->is_open()) {
      try {
        auto fresh = std::make_unique<pqxx::connection>(owner_.url_);
        // A new session knows none of the prepared statements, so they are prepared again before
        // the connection replaces the old one. If this throws, conn_ has not been touched.
        for (const auto& [name, sql] : kStatements) fresh->prepare(name, sql);
        conn_ = std::move(fresh);
      } catch (...) {
        // Kept as it is; the next use fails and tries again.
      }
    }
    std::lock_guard lock(owner_.mutex_);
    owner_.idle_.push_back(std::move(conn_));
    owner_.freed_.notify_one();
  }
  pqxx::connection& operator*() { return *conn_; }

 private:
  PostgresStorage& owner_;
  std::unique_ptr<pqxx::connection> conn_;
};

// Returns null and fills error, when given, if the schema is too new or if connecting, migrating
// or preparing throws. The constructor is private, so the object is made with new rather than
// make_unique.
std::unique_ptr<PostgresStorage> PostgresStorage::Open(const std::string& url, std::string* error, int connections) {
  std::unique_ptr<PostgresStorage> s(new PostgresStorage());
  s->url_ = url;
  try {
    {
      // The inner block closes this connection before the pool is opened. The pool comes second
      // because its statements name tables that the migrations create.
      pqxx::connection c(url);
      pqxx::work w(c);
      // The lock belongs to the transaction and is released by commit or rollback. A second server
      // starting now waits here, then reads the version the first one committed and finds nothing
      // left to apply.
      w.exec("SELECT pg_advisory_xact_lock(4817)");
      w.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
      auto r = w.exec("SELECT version FROM schema_version");
      // No row means a new database, which counts as version 0. With two migrations, version 0
      // runs both, version 1 runs only the second, and version 2 runs none.
      int applied = r.empty() ? 0 : r[0][0].as<int>();
      const int total = static_cast<int>(std::size(kMigrations));
      if (applied > total) {
        // Leaving without a commit rolls back, so a database from a newer server stays as it was.
        if (error) *error = "the database was made by a newer server (schema " + std::to_string(applied) + ")";
        return nullptr;
      }
      // The version number is an index into kMigrations, so new entries go at the end and applied
      // ones must keep their place. PostgreSQL runs these table definitions inside the
      // transaction, so a failure halfway leaves neither new tables nor a new version number.
      for (int i = applied; i < total; ++i) w.exec(kMigrations[i]);
      // Delete and insert keep the table at a single row, which the read above relies on when it
      // takes r[0].
      w.exec("DELETE FROM schema_version");
      w.exec("INSERT INTO schema_version VALUES (" + std::to_string(total) + ")");
      w.commit();
    }
    for (int i = 0; i < connections; ++i) {
      auto c = std::make_unique<pqxx::connection>(url);
      for (const auto& [name, sql] : kStatements) c->prepare(name, sql);
      s->idle_.push_back(std::move(c));
    }
  } catch (const std::exception& e) {
    if (error) *error = std::string("PostgreSQL: ") + e.what();
    return nullptr;
  }
  return s;
}

// The connections close as idle_ is destroyed. A Lease must not outlive the storage, because its
// destructor puts the connection back into idle_.
PostgresStorage::~PostgresStorage() = default;

std::int64_t PostgresStorage::LoginDevice(const LoginRecord& l, std::int64_t now) {
  // The Lease is declared before the transaction here and in the other operations. Destruction
  // runs in reverse, so the transaction ends, rolling back if it was not committed, before another
  // thread can get the connection.
  Lease c(*this);
  pqxx::work w(*c);
  auto r = w.exec_prepared("login", l.deviceId, l.appId, l.version, l.os, l.lang, l.userType, now);
  w.commit();
  // The upsert returns the id for a new and a known device alike, so there is a row in both cases.
  // A pqxx result holds its own data and can be read after the commit.
  return r[0][0].as<std::int64_t>();
}

bool PostgresStorage::PlayerExists(std::int64_t playerId) {
  Lease c(*this);
  // A single read needs no transaction block, so nontransaction is used and there is nothing to
  // commit.
  pqxx::nontransaction w(*c);
  return !w.exec_prepared("player_exists", playerId).empty();
}

void PostgresStorage::SetLanguage(std::int64_t playerId, const std::string& lang) {
  Lease c(*this);
  pqxx::work w(*c);
  w.exec_prepared("set_language", lang, playerId);
  w.commit();
}

// False means that the request id was stored before, so a report sent twice is kept once. Events
// with an empty request id are stored each time.
bool PostgresStorage::AddEvent(const EventRecord& e) {
  Lease c(*this);
  pqxx::work w(*c);
  auto r = w.exec_prepared("add_event", e.requestId, e.playerId, e.kind, e.name, e.value, e.num, e.body, e.time);
  w.commit();
  return r.affected_rows() > 0;
}

// The whole batch is one transaction, and the answer has one flag per event in the order given. If
// a request id occurs twice within the batch, the first gets true and the second false. An
// exception stores none of them.
std::vector<bool> PostgresStorage::AddEvents(const std::vector<EventRecord>& events) {
  Lease c(*this);
  pqxx::work w(*c);
  std::vector<bool> stored;
  for (const auto& e : events)
    stored.push_back(
        w.exec_prepared("add_event", e.requestId, e.playerId, e.kind, e.name, e.value, e.num, e.body, e.time)
            .affected_rows() > 0);
  w.commit();
  return stored;
}

void PostgresStorage::SetUserProperty(std::int64_t playerId, const std::string& name, const std::string& value) {
  Lease c(*this);
  pqxx::work w(*c);
  w.exec_prepared("set_property", playerId, name, value);
  w.commit();
}

void PostgresStorage::SetConfig(const std::string& key, const std::string& value) {
  Lease c(*this);
  pqxx::work w(*c);
  w.exec_prepared("set_config", key, value);
  w.commit();
}

// False when there was no such key.
bool PostgresStorage::DeleteConfig(const std::string& key) {
  Lease c(*this);
  pqxx::work w(*c);
  auto r = w.exec_prepared("delete_config", key);
  w.commit();
  return r.affected_rows() > 0;
}

std::map<std::string, std::string> PostgresStorage::AllConfig() {
  Lease c(*this);
  pqxx::nontransaction w(*c);
  std::map<std::string, std::string> out;
  for (const auto& row : w.exec_prepared("all_config")) out[row[0].as<std::string>()] = row[1].as<std::string>();
  return out;
}

// Adding an existing code replaces its pack, type, uses and expiry. The rows in gift_redemptions
// stay, so a player who redeemed it before still gets AlreadyRedeemed.
void PostgresStorage::AddGiftCode(const std::string& code, const std::string& packJson, int giftType, std::int64_t uses,
                                  std::int64_t until) {
  Lease c(*this);
  pqxx::work w(*c);
  w.exec_prepared("add_gift", code, packJson, giftType, uses, until);
  w.commit();
}

// The checks run in a fixed order: unknown code, expired, used up, already redeemed. A player who
// redeemed a code that has since run out is therefore told UsedUp. Each early return leaves w
// uncommitted, which rolls back and releases the row lock. With one use left and two players at
// once, the first takes uses_left to 0 and commits; the second waits at the lock, then reads 0.
GiftRedemption PostgresStorage::RedeemGiftCode(const std::string& code, std::int64_t playerId, std::int64_t now) {
  Lease c(*this);
  pqxx::work w(*c);
  // The row lock serialises redemptions of one code across every server.
  auto r = w.exec_prepared("gift_lock", code);
  if (r.empty()) return {};
  const auto pack = r[0][0].as<std::string>();
  const int giftType = r[0][1].as<int>();
  const auto usesLeft = r[0][2].as<std::int64_t>(), until = r[0][3].as<std::int64_t>();
  // An until of 0 means no expiry; otherwise the code is already expired in the second that equals
  // until.
  if (until != 0 && now >= until) return {GiftOutcome::Expired, {}, 0};
  // Only 0 is used up. A negative count passes here and is not changed by gift_use, which needs
  // uses_left>0, so a code added with -1 can be redeemed by any number of players, once each.
  if (usesLeft == 0) return {GiftOutcome::UsedUp, {}, 0};
  // The primary key on code and player makes the insert affect no row the second time.
  if (w.exec_prepared("gift_redeem", code, playerId, now).affected_rows() == 0)
    return {GiftOutcome::AlreadyRedeemed, {}, 0};
  w.exec_prepared("gift_use", code);
  w.commit();
  return {GiftOutcome::Granted, pack, giftType};
}

Account PostgresStorage::FindOrCreateAccount(const std::string& provider, const std::string& subject,
                                             const std::string& secretIfNew, std::int64_t now) {
  Lease c(*this);
  pqxx::work w(*c);
  // With DO NOTHING, RETURNING gives a row only when the insert happened, so an empty result means
  // that the account was there already.
  const bool created = !w.exec_prepared("account_insert", provider, subject, secretIfNew, now).empty();
  // Read back in both cases, so the caller gets the stored secret. For an existing account
  // secretIfNew is dropped.
  auto r = w.exec_prepared("account_find", provider, subject);
  w.commit();
  return {r[0][0].as<std::int64_t>(), r[0][1].as<std::string>(), created};
}

void PostgresStorage::LinkPlayer(std::int64_t playerId, std::int64_t accountId) {
  Lease c(*this);
  pqxx::work w(*c);
  // Account 0 stands for no account, the same value LinkedAccount returns for an unlinked player.
  // The table is keyed by player, so linking again moves the player to the new account, while one
  // account may have many players.
  if (accountId == 0) w.exec_prepared("unlink", playerId);
  else
    w.exec_prepared("link", playerId, accountId);
  w.commit();
}

std::int64_t PostgresStorage::LinkedAccount(std::int64_t playerId) {
  Lease c(*this);
  pqxx::nontransaction w(*c);
  auto r = w.exec_prepared("linked", playerId);
  return r.empty() ? 0 : r[0][0].as<std::int64_t>();
}

CloudSave PostgresStorage::ReadSave(std::int64_t accountId) {
  Lease c(*this);
  pqxx::nontransaction w(*c);
  auto r = w.exec_prepared("read_save", accountId);
  if (r.empty()) return {};
  return {r[0][0].as<std::int64_t>(), r[0][1].as<std::string>()};
}

// Writes only if the caller's baseVersion is still the stored one, and reports the version now
// stored. With version 3 stored, base 3 writes and returns {true, 4}; base 2 or base 0 writes
// nothing and returns {false, 3}, which tells the caller that another write came first.
CloudWrite PostgresStorage::WriteSave(std::int64_t accountId, std::int64_t baseVersion, const std::string& data,
                                      std::int64_t now) {
  Lease c(*this);
  pqxx::work w(*c);
  // Base 0 means that the caller knows of no save, so it may only insert, and the row starts at
  // version 1. Another base may only update, so with no row it matches nothing and the version
  // comes back as 0.
  auto r = baseVersion == 0 ? w.exec_prepared("first_save", accountId, data, now)
                            : w.exec_prepared("next_save", data, now, accountId, baseVersion);
  const bool written = r.affected_rows() > 0;
  auto v = w.exec_prepared("save_version", accountId);
  w.commit();
  return {written, v.empty() ? 0 : v[0][0].as<std::int64_t>()};
}

// One entry per event name that has at least one of the four values, sorted by name. Three starts
// and one win under one name give the counts 3, 1, 0, 0.
std::vector<LevelStats> PostgresStorage::Stats() {
  Lease c(*this);
  pqxx::nontransaction w(*c);
  std::vector<LevelStats> out;
  for (const auto& row : w.exec_prepared("stats"))
    out.push_back({row[0].as<std::string>(), row[1].as<std::int64_t>(), row[2].as<std::int64_t>(),
                   row[3].as<std::int64_t>(), row[4].as<std::int64_t>()});
  return out;
}

// ---- accounts: one-time markers ----

bool PostgresStorage::ClaimMarker(const std::string& key, const std::string& value, std::int64_t now) {
  // The insert decides, with no separate look beforehand, so of several servers claiming one key
  // only one gets true. The value of a losing claim is not stored.
  Lease c(*this);
  pqxx::work w(*c);
  auto r = w.exec_params("INSERT INTO markers(key, value, time) VALUES($1,$2,$3) ON CONFLICT(key) DO NOTHING", key,
                         value, now);
  w.commit();
  return r.affected_rows() > 0;
}

std::optional<std::string> PostgresStorage::Marker(const std::string& key) {
  Lease c(*this);
  pqxx::nontransaction w(*c);
  auto r = w.exec_params("SELECT value FROM markers WHERE key=$1", key);
  // Nullopt tells a missing marker from one whose value is an empty string.
  if (r.empty()) return std::nullopt;
  return r[0][0].as<std::string>();
}

// Unlike ClaimMarker this overwrites value and time. It also creates the marker, so a later claim
// of that key fails.
void PostgresStorage::SetMarker(const std::string& key, const std::string& value, std::int64_t now) {
  Lease c(*this);
  pqxx::work w(*c);
  w.exec_params(
      "INSERT INTO markers(key, value, time) VALUES($1,$2,$3) "
      "ON CONFLICT(key) DO UPDATE SET value=excluded.value, time=excluded.time",
      key, value, now);
  w.commit();
}

}  // namespace hotel::server
