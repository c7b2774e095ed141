/*
 * Chooses the database from the address: PostgreSQL for its two URL schemes, SQLite in the data
 * folder when empty, and null with a message otherwise.
 */
#include "Storage.h"

#include <filesystem>

#include "SqliteStorage.h"
#ifdef HOTEL_SERVER_POSTGRES
#include "PostgresStorage.h"
#endif

namespace hotel::server {

std::unique_ptr<Storage> OpenStorage(const std::string& databaseUrl, const std::string& dataDir, std::string* error) {
  // rfind from position 0 can match only at the start, so this is a prefix test.
  if (databaseUrl.rfind("postgresql://", 0) == 0 || databaseUrl.rfind("postgres://", 0) == 0) {
#ifdef HOTEL_SERVER_POSTGRES
    return PostgresStorage::Open(databaseUrl, error);
#else
    if (error) *error = "this server was built without PostgreSQL";
    return nullptr;
#endif
  }
  if (!databaseUrl.empty()) {
    if (error) *error = "--database takes a postgresql:// address";
    return nullptr;
  }
  std::error_code ec;
  // A folder that already exists sets no error.
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    if (error) *error = "cannot create the data folder " + dataDir + ": " + ec.message();
    return nullptr;
  }
  return SqliteStorage::Open(std::filesystem::path(dataDir) / "hotel-server.sqlite", error);
}

}  // namespace hotel::server
