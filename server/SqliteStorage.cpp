/*
 * Keeps the same data as tables in one SQLite file, over a single connection that mutex_
 * serialises. Operations take the mutex, fetch a cached statement through Prepared, bind its
 * parameters in order and step it. Exec, Prepared and InsertEvent do not lock, so their callers
 * must hold the mutex once the storage is in use. A background thread with its own connection
 * copies the write-ahead log into the database, so that writes do not have to. Shutdown runs in
 * order: stop that thread, finalize the statements, close the connection.
 */
#include "SqliteStorage.h"

#include <sqlite3.h>

#include <stdexcept>

namespace hotel::server {

// A prepared statement, reset and rebound for every use.
class SqliteStorage::Statement {
 public:
  // The persistent flag tells SQLite that the statement will be kept and reused for long.
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("sqlite prepare: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  // Makes the statement ready for another run, with its bindings cleared and binding back at
  // parameter 1. It is also called after a read that stopped at a row, because a statement left
  // there keeps its read transaction open and so holds back the checkpointer.
  Statement& Start() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    next_ = 1;
    return *this;
  }
  Statement& Bind(const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string need not live until the step.
    // Each Bind moves on to the next parameter, so the calls must follow the order of the question
    // marks.
    sqlite3_bind_text(stmt_, next_++, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& BindNull() {
    sqlite3_bind_null(stmt_, next_++);
    return *this;
  }
  Statement& Bind(std::int64_t v) {
    sqlite3_bind_int64(stmt_, next_++, v);
    return *this;
  }
  // True while there is a row.
  bool Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(std::string("sqlite step: ") + sqlite3_errmsg(db_));
  }
  // Runs to the end; false on a constraint violation.
  bool Run() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    // The low byte is the primary result code, so extended codes for unique, primary key and
    // not-null violations all count as constraint failures.
    if ((rc & 0xff) == SQLITE_CONSTRAINT) return false;
    throw std::runtime_error(std::string("sqlite step: ") + sqlite3_errmsg(db_));
  }
  std::int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
  // Reads NULL as an empty string. The length is asked for after the text, as SQLite advises, and
  // passing it on keeps any zero bytes inside the value.
  std::string Text(int col) const {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  // SQLite numbers parameters from 1, but result columns from 0.
  int next_ = 1;
};

namespace {
// Schema versions, applied in order; the file records how many ran.
const char* const kMigrations[] = {
    R"(CREATE TABLE players (id INTEGER PRIMARY KEY, device_id TEXT NOT NULL UNIQUE, app_id TEXT, version TEXT,
         os TEXT, lang TEXT, user_type TEXT, created INTEGER, last_login INTEGER);
       CREATE TABLE events (id INTEGER PRIMARY KEY, request_id TEXT UNIQUE, player_id INTEGER, kind TEXT NOT NULL,
         name TEXT, value TEXT, num INTEGER, body TEXT, time INTEGER);
       CREATE INDEX events_kind_name ON events(kind, name);
       CREATE TABLE user_properties (player_id INTEGER, name TEXT, value TEXT, PRIMARY KEY(player_id, name));
       CREATE TABLE config (key TEXT PRIMARY KEY, value TEXT NOT NULL);
       CREATE TABLE gift_codes (code TEXT PRIMARY KEY, pack TEXT NOT NULL, gift_type INTEGER NOT NULL,
         uses_left INTEGER NOT NULL, until INTEGER NOT NULL);
       CREATE TABLE gift_redemptions (code TEXT, player_id INTEGER, time INTEGER, PRIMARY KEY(code, player_id));
       CREATE TABLE accounts (id INTEGER PRIMARY KEY, provider TEXT NOT NULL, subject TEXT NOT NULL,
         secret TEXT NOT NULL, created INTEGER, UNIQUE(provider, subject));
       CREATE TABLE player_accounts (player_id INTEGER PRIMARY KEY, account_id INTEGER NOT NULL);
       CREATE TABLE cloud_saves (account_id INTEGER PRIMARY KEY, version INTEGER NOT NULL, data TEXT NOT NULL,
         updated INTEGER);)",
    // Accounts: one-time markers.
    R"(CREATE TABLE markers (key TEXT PRIMARY KEY, value TEXT NOT NULL, time INTEGER);)",
};
}  // namespace

// Returns null and fills error, when given, on failure. An early return destroys s, whose
// destructor closes the handle; SQLite usually provides one even when opening fails, which is also
// where the error text comes from.
std::unique_ptr<SqliteStorage> SqliteStorage::Open(const std::filesystem::path& file, std::string* error) {
  std::unique_ptr<SqliteStorage> s(new SqliteStorage());
  if (sqlite3_open_v2(file.c_str(), &s->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    if (error) *error = "cannot open " + file.string() + ": " + (s->db_ ? sqlite3_errmsg(s->db_) : "out of memory");
    return nullptr;
  }
  // Waits up to five seconds for a lock held by another connection before a statement fails as
  // busy.
  sqlite3_busy_timeout(s->db_, 5000);
  try {
    s->Exec("PRAGMA journal_mode=WAL");
    // WAL with NORMAL loses at most the last transactions on a power cut, never the file.
    s->Exec("PRAGMA synchronous=NORMAL");
    s->Exec("PRAGMA foreign_keys=ON");
    if (!s->Migrate(error)) return nullptr;
    // Turns off checkpoints at commit on this connection, which would make some writes pay for the
    // copying. It comes after the migrations, which still run with the default setting.
    s->Exec("PRAGMA wal_autocheckpoint=0");
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return nullptr;
  }
  // Started last, when nothing can fail any more, so it sees a finished schema. The raw pointer
  // stays valid because the destructor joins the thread before any member goes away.
  s->checkpointer_ = std::thread([raw = s.get(), file] { raw->CheckpointLoop(file); });
  return s;
}

// Runs on the checkpointer thread, about every 500 milliseconds until stopping_ is set. It has its
// own connection so that copying the log does not take mutex_ and hold up the operations.
void SqliteStorage::CheckpointLoop(std::filesystem::path file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    // A failed open can still leave a handle to release; closing null does nothing.
    sqlite3_close(db);
    // Without it the log only grows; fall back to checkpoints in the writes.
    std::lock_guard lock(mutex_);
    Exec("PRAGMA wal_autocheckpoint=1000");
    return;
  }
  sqlite3_busy_timeout(db, 100);
  std::unique_lock lock(checkpointMutex_);
  // wait_for returns the value of stopping_: false after a timeout, which runs a checkpoint, and
  // true at shutdown, which ends the loop.
  while (!checkpointWake_.wait_for(lock, std::chrono::milliseconds(500), [&] { return stopping_; })) {
    // Released during the checkpoint so that the destructor can set stopping_ without waiting for
    // the copying to end.
    lock.unlock();
    // Passive: copies what no reader needs and never blocks a writer.
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    lock.lock();
  }
  sqlite3_close(db);
}

SqliteStorage::~SqliteStorage() {
  // The thread does not exist if Open failed before starting it.
  if (checkpointer_.joinable()) {
    {
      std::lock_guard lock(checkpointMutex_);
      // Set under the mutex so that the change cannot fall between the thread's check and its
      // sleep. The notification would then be lost and shutdown would wait for the next timeout.
      stopping_ = true;
    }
    checkpointWake_.notify_all();
    // Joined before anything is closed, because the thread may still use db_ when its own
    // connection could not be opened.
    checkpointer_.join();
  }
  // Statements must be finalized first, as sqlite3_close refuses to close a connection that still
  // has some.
  statements_.clear();
  if (db_) sqlite3_close(db_);
}

void SqliteStorage::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    // Copied before the free, since the message belongs to SQLite's allocator.
    std::string text = message ? message : "unknown error";
    sqlite3_free(message);
    throw std::runtime_error("sqlite: " + text);
  }
}

// The version is kept in the user_version field of the file, which is 0 in a new database. Returns
// false only for a file from a newer server; SQL errors are thrown.
bool SqliteStorage::Migrate(std::string* error) {
  Statement version(db_, "PRAGMA user_version");
  version.Start().Step();
  const auto applied = version.Int(0);
  const auto total = static_cast<std::int64_t>(std::size(kMigrations));
  if (applied > total) {
    if (error) *error = "the database was made by a newer server (schema " + std::to_string(applied) + ")";
    return false;
  }
  // Each step has its own transaction, which also covers the version number. If the second
  // migration fails, the file stays at version 1 with the first one in place, and the next start
  // goes on from there.
  for (auto i = applied; i < total; ++i) {
    Exec("BEGIN IMMEDIATE");
    try {
      Exec(kMigrations[i]);
      Exec(("PRAGMA user_version=" + std::to_string(i + 1)).c_str());
      Exec("COMMIT");
    } catch (...) {
      Exec("ROLLBACK");
      throw;
    }
  }
  return true;
}

// Compiles the SQL on first use and then returns the same statement, reset. Asking for the same
// SQL again wipes the rows and bindings of an earlier reference, so finish reading before that.
SqliteStorage::Statement& SqliteStorage::Prepared(const char* sql) {
  auto& slot = statements_[sql];
  if (!slot) slot = std::make_unique<Statement>(db_, sql);
  return slot->Start();
}

std::int64_t SqliteStorage::LoginDevice(const LoginRecord& l, std::int64_t now) {
  std::lock_guard lock(mutex_);
  auto& up = Prepared(
      "INSERT INTO players(device_id, app_id, version, os, lang, user_type, created, last_login) "
      "VALUES(?,?,?,?,?,?,?,?) ON CONFLICT(device_id) DO UPDATE SET app_id=excluded.app_id, "
      "version=excluded.version, os=excluded.os, lang=excluded.lang, user_type=excluded.user_type, "
      "last_login=excluded.last_login RETURNING id");
  up.Bind(l.deviceId).Bind(l.appId).Bind(l.version).Bind(l.os).Bind(l.lang).Bind(l.userType).Bind(now).Bind(now);
  // The upsert returns the id for both a new and a known device, so having no row is an error.
  if (!up.Step()) throw std::runtime_error("login: no player row");
  auto id = up.Int(0);
  // The insert is complete at the first row, but its implicit transaction ends only when the
  // statement does. The reset ends it.
  up.Start();
  return id;
}

bool SqliteStorage::PlayerExists(std::int64_t playerId) {
  std::lock_guard lock(mutex_);
  auto& q = Prepared("SELECT 1 FROM players WHERE id=?");
  bool found = q.Bind(playerId).Step();
  q.Start();
  return found;
}

void SqliteStorage::SetLanguage(std::int64_t playerId, const std::string& lang) {
  std::lock_guard lock(mutex_);
  Prepared("UPDATE players SET lang=? WHERE id=?").Bind(lang).Bind(playerId).Run();
}

// Expects mutex_ to be held, so that AddEvents can call it many times inside one transaction.
// Holding it also keeps sqlite3_changes tied to this insert, as that count belongs to the
// connection.
bool SqliteStorage::InsertEvent(const EventRecord& e) {
  auto& q = Prepared(
      "INSERT INTO events(request_id, player_id, kind, name, value, num, body, time) VALUES(?,?,?,?,?,?,?,?) "
      "ON CONFLICT(request_id) DO NOTHING");
  // Reports without a key are stored as NULL, which never collides.
  if (e.requestId.empty()) q.BindNull();
  else
    q.Bind(e.requestId);
  q.Bind(e.playerId).Bind(e.kind).Bind(e.name).Bind(e.value).Bind(e.num).Bind(e.body).Bind(e.time).Run();
  // A request id stored before changes no row, so the result is false.
  return sqlite3_changes(db_) > 0;
}

bool SqliteStorage::AddEvent(const EventRecord& e) {
  std::lock_guard lock(mutex_);
  return InsertEvent(e);
}

std::vector<bool> SqliteStorage::AddEvents(const std::vector<EventRecord>& events) {
  std::lock_guard lock(mutex_);
  std::vector<bool> stored;
  // One transaction for the batch means one commit instead of one per event, and all or none are
  // stored. IMMEDIATE takes the write lock at the start rather than at the first insert.
  Exec("BEGIN IMMEDIATE");
  try {
    for (const auto& e : events) stored.push_back(InsertEvent(e));
    Exec("COMMIT");
  } catch (...) {
    Exec("ROLLBACK");
    throw;
  }
  return stored;
}

void SqliteStorage::SetUserProperty(std::int64_t playerId, const std::string& name, const std::string& value) {
  std::lock_guard lock(mutex_);
  Prepared(
      "INSERT INTO user_properties(player_id, name, value) VALUES(?,?,?) "
      "ON CONFLICT(player_id, name) DO UPDATE SET value=excluded.value")
      .Bind(playerId)
      .Bind(name)
      .Bind(value)
      .Run();
}

void SqliteStorage::SetConfig(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  Prepared("INSERT INTO config(key, value) VALUES(?,?) ON CONFLICT(key) DO UPDATE SET value=excluded.value")
      .Bind(key)
      .Bind(value)
      .Run();
}

bool SqliteStorage::DeleteConfig(const std::string& key) {
  std::lock_guard lock(mutex_);
  Prepared("DELETE FROM config WHERE key=?").Bind(key).Run();
  return sqlite3_changes(db_) > 0;
}

std::map<std::string, std::string> SqliteStorage::AllConfig() {
  std::lock_guard lock(mutex_);
  std::map<std::string, std::string> out;
  auto& q = Prepared("SELECT key, value FROM config");
  while (q.Step()) out[q.Text(0)] = q.Text(1);
  return out;
}

void SqliteStorage::AddGiftCode(const std::string& code, const std::string& packJson, int giftType, std::int64_t uses,
                                std::int64_t until) {
  std::lock_guard lock(mutex_);
  Prepared(
      "INSERT INTO gift_codes(code, pack, gift_type, uses_left, until) VALUES(?,?,?,?,?) "
      "ON CONFLICT(code) DO UPDATE SET pack=excluded.pack, gift_type=excluded.gift_type, "
      "uses_left=excluded.uses_left, until=excluded.until")
      .Bind(code)
      .Bind(packJson)
      .Bind(static_cast<std::int64_t>(giftType))
      .Bind(uses)
      .Bind(until)
      .Run();
}

// Checks in the order unknown, expired, used up, already redeemed, and changes the tables only
// after the first three have passed. The mutex is held throughout, so no other thread of this
// storage can spend a use between the read and the update.
GiftRedemption SqliteStorage::RedeemGiftCode(const std::string& code, std::int64_t playerId, std::int64_t now) {
  std::lock_guard lock(mutex_);
  GiftRedemption r;
  auto& q = Prepared("SELECT pack, gift_type, uses_left, until FROM gift_codes WHERE code=?");
  if (!q.Bind(code).Step()) return r;
  std::string pack = q.Text(0);
  int giftType = static_cast<int>(q.Int(1));
  auto usesLeft = q.Int(2), until = q.Int(3);
  // The columns were copied out above, because a reset invalidates them.
  q.Start();
  // 0 means that the code does not expire. With until at 1000, a redemption at 999 passes and one
  // at 1000 is too late.
  if (until != 0 && now >= until) return {GiftOutcome::Expired, {}, 0};
  if (usesLeft == 0) return {GiftOutcome::UsedUp, {}, 0};
  // The redemption row and the lower count belong together; without the transaction, a failure
  // between them could record a redemption that used nothing up.
  Exec("BEGIN IMMEDIATE");
  try {
    // Has no ON CONFLICT clause, so a repeat breaks the primary key on code and player, and Run
    // reports that as false instead of throwing.
    if (!Prepared("INSERT INTO gift_redemptions(code, player_id, time) VALUES(?,?,?)")
             .Bind(code)
             .Bind(playerId)
             .Bind(now)
             .Run()) {
      Exec("ROLLBACK");
      return {GiftOutcome::AlreadyRedeemed, {}, 0};
    }
    // A negative count is left as it is, which makes such a code unlimited in total but still
    // limited to once per player.
    Prepared("UPDATE gift_codes SET uses_left=uses_left-1 WHERE code=? AND uses_left>0").Bind(code).Run();
    Exec("COMMIT");
  } catch (...) {
    Exec("ROLLBACK");
    throw;
  }
  return {GiftOutcome::Granted, pack, giftType};
}

Account SqliteStorage::FindOrCreateAccount(const std::string& provider, const std::string& subject,
                                           const std::string& secretIfNew, std::int64_t now) {
  std::lock_guard lock(mutex_);
  auto& ins = Prepared(
      "INSERT INTO accounts(provider, subject, secret, created) VALUES(?,?,?,?) "
      "ON CONFLICT(provider, subject) DO NOTHING");
  ins.Bind(provider).Bind(subject).Bind(secretIfNew).Bind(now).Run();
  // Must be read before another write on this connection, as it reports on the latest one. DO
  // NOTHING counts as 0 rows.
  const bool created = sqlite3_changes(db_) > 0;
  auto& q = Prepared("SELECT id, secret FROM accounts WHERE provider=? AND subject=?");
  if (!q.Bind(provider).Bind(subject).Step()) throw std::runtime_error("account row missing");
  // The secret is the stored one, which equals secretIfNew only if the account was just created or
  // happened to have the same.
  Account a{q.Int(0), q.Text(1), created};
  q.Start();
  return a;
}

void SqliteStorage::LinkPlayer(std::int64_t playerId, std::int64_t accountId) {
  std::lock_guard lock(mutex_);
  // Account 0 removes the link; removing one that does not exist is no error.
  if (accountId == 0) {
    Prepared("DELETE FROM player_accounts WHERE player_id=?").Bind(playerId).Run();
    return;
  }
  Prepared(
      "INSERT INTO player_accounts(player_id, account_id) VALUES(?,?) "
      "ON CONFLICT(player_id) DO UPDATE SET account_id=excluded.account_id")
      .Bind(playerId)
      .Bind(accountId)
      .Run();
}

std::int64_t SqliteStorage::LinkedAccount(std::int64_t playerId) {
  std::lock_guard lock(mutex_);
  auto& q = Prepared("SELECT account_id FROM player_accounts WHERE player_id=?");
  // Returns 0 for a player without a link.
  std::int64_t id = q.Bind(playerId).Step() ? q.Int(0) : 0;
  q.Start();
  return id;
}

CloudSave SqliteStorage::ReadSave(std::int64_t accountId) {
  std::lock_guard lock(mutex_);
  auto& q = Prepared("SELECT version, data FROM cloud_saves WHERE account_id=?");
  CloudSave s;
  if (q.Bind(accountId).Step()) s = {q.Int(0), q.Text(1)};
  q.Start();
  return s;
}

// Optimistic locking: the write succeeds only from the version the caller last saw. If two devices
// both read version 7, the first to write makes it 8 and gets {true, 8}; the second matches no row
// and gets {false, 8}, so it knows that it has to read again.
CloudWrite SqliteStorage::WriteSave(std::int64_t accountId, std::int64_t baseVersion, const std::string& data,
                                    std::int64_t now) {
  std::lock_guard lock(mutex_);
  // Base 0 may only create the first save, as version 1. If a save exists, it stays untouched.
  if (baseVersion == 0) {
    Prepared(
        "INSERT INTO cloud_saves(account_id, version, data, updated) VALUES(?,1,?,?) "
        "ON CONFLICT(account_id) DO NOTHING")
        .Bind(accountId)
        .Bind(data)
        .Bind(now)
        .Run();
  } else {
    Prepared("UPDATE cloud_saves SET version=version+1, data=?, updated=? WHERE account_id=? AND version=?")
        .Bind(data)
        .Bind(now)
        .Bind(accountId)
        .Bind(baseVersion)
        .Run();
  }
  // Covers whichever branch ran, and is read before anything else is written.
  const bool written = sqlite3_changes(db_) > 0;
  auto& q = Prepared("SELECT version FROM cloud_saves WHERE account_id=?");
  std::int64_t version = q.Bind(accountId).Step() ? q.Int(0) : 0;
  q.Start();
  return {written, version};
}

std::vector<LevelStats> SqliteStorage::Stats() {
  std::lock_guard lock(mutex_);
  std::vector<LevelStats> out;
  // A comparison is 1 or 0 in SQLite, so each SUM counts the rows with that value. The filter
  // leaves out NULL values, which would otherwise add nothing to any count.
  auto& q = Prepared(
      "SELECT name, SUM(value='start'), SUM(value='win'), SUM(value='lose'), SUM(value='quit') FROM events "
      "WHERE kind='user_event' AND value IN ('start','win','lose','quit') GROUP BY name");
  while (q.Step()) out.push_back({q.Text(0), q.Int(1), q.Int(2), q.Int(3), q.Int(4)});
  return out;
}

// ---- accounts: one-time markers ----

bool SqliteStorage::ClaimMarker(const std::string& key, const std::string& value, std::int64_t now) {
  std::lock_guard lock(mutex_);
  // A claim on an existing key changes nothing, so true goes only to the caller whose insert made
  // the row.
  Prepared("INSERT INTO markers(key, value, time) VALUES(?,?,?) ON CONFLICT(key) DO NOTHING")
      .Bind(key)
      .Bind(value)
      .Bind(now)
      .Run();
  return sqlite3_changes(db_) > 0;
}

std::optional<std::string> SqliteStorage::Marker(const std::string& key) {
  std::lock_guard lock(mutex_);
  auto& q = Prepared("SELECT value FROM markers WHERE key=?");
  // Stays empty when there is no such marker, which differs from a marker holding an empty string.
  std::optional<std::string> v;
  if (q.Bind(key).Step()) v = q.Text(0);
  q.Start();
  return v;
}

// Replaces value and time whether or not the key was claimed before; ClaimMarker returns false for
// it from then on.
void SqliteStorage::SetMarker(const std::string& key, const std::string& value, std::int64_t now) {
  std::lock_guard lock(mutex_);
  Prepared(
      "INSERT INTO markers(key, value, time) VALUES(?,?,?) "
      "ON CONFLICT(key) DO UPDATE SET value=excluded.value, time=excluded.time")
      .Bind(key)
      .Bind(value)
      .Bind(now)
      .Run();
}

}  // namespace hotel::server
