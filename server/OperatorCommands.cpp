/*
 * Runs the hotel-server command line: serving the API, and editing the configuration, gift codes
 * and statistics in the same storage. RunCommandLine parses all arguments into Options first and
 * then hands them to one command, which checks its own input before it opens storage. Exit code 0
 * means done, 1 a failure while running, 2 a wrong command line or input. Serve depends on its
 * order of steps: signals are blocked before threads exist, and storage is opened before the
 * server that refers to it.
 */
#include "OperatorCommands.h"

#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>

#include "GameServer.h"
#include "Storage.h"
#include "TokenSigner.h"

namespace hotel::server {
namespace {

constexpr const char* kUsage =
    "usage: hotel-server COMMAND [options]\n"
    "  serve [--port N] [--host ADDR] [--data DIR] [--database URL] [--key-file FILE]\n"
    "        [--token-seconds N] [--threads N] [--app-id ID] [--quiet]\n"
    "        [--ad-creatives DIR]       the ad videos and pictures (default DATA/ad_creatives)\n"
    "  config set KEY FILE|VALUE     a remote configuration value (a file's text, or the value itself)\n"
    "  config unset KEY\n"
    "  config list\n"
    "  giftcode add CODE PACK.json [--uses N] [--until YYYY-MM-DD[THH:MM:SS]] [--type N]\n"
    "  stats                         starts, wins, losses and quits per level\n"
    "Every command takes --data DIR (default $HOTEL_SERVER_DATA, else ./hotel-server-data)\n"
    "or --database postgresql://... . The signing key comes from $HOTEL_SERVER_SIGNING_KEY or\n"
    "--key-file; with SQLite and neither, one is made once in the data folder.\n";

// `positional` starts with the command itself, so "config set KEY VALUE" has four entries. `flags`
// is keyed by the option with its dashes.
struct Options {
  std::vector<std::string> positional;
  std::map<std::string, std::string> flags;
};

// Shared by all commands: an option that a command has no use for is accepted and ignored.
const std::map<std::string, bool> kFlags = {  // name -> takes a value
    {"--port", true},          {"--host", true},    {"--data", true},        {"--database", true}, {"--key-file", true},
    {"--token-seconds", true}, {"--threads", true}, {"--app-id", true},      {"--uses", true},     {"--until", true},
    {"--type", true},          {"--quiet", false},  {"--ad-creatives", true}};

// Only a leading "--" makes an option, and the argument after a value option is taken as it
// stands, so "--uses -1" works. When an option is repeated, the last one wins.
std::optional<Options> Parse(const std::vector<std::string>& args, std::string* error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto& a = args[i];
    if (a.rfind("--", 0) != 0) {
      o.positional.push_back(a);
      continue;
    }
    auto it = kFlags.find(a);
    if (it == kFlags.end()) {
      *error = "unknown option " + a;
      return std::nullopt;
    }
    if (!it->second) {
      o.flags[a] = "1";
      continue;
    }
    if (i + 1 >= args.size()) {
      *error = a + " needs a value";
      return std::nullopt;
    }
    o.flags[a] = args[++i];
  }
  return o;
}

// Returns the fallback when the flag is absent. An empty result means `error` has been filled.
std::optional<long long> Number(const Options& o, const std::string& flag, long long fallback, long long min,
                                long long max, std::string* error) {
  auto it = o.flags.find(flag);
  if (it == o.flags.end()) return fallback;
  try {
    std::size_t used = 0;
    long long v = std::stoll(it->second, &used);
    // stoll stops at the first character that is not a digit, so "80x" would pass as 80 without
    // the length test. Its exceptions for text without digits and for overflow end in the same
    // message as a value out of range.
    if (used == it->second.size() && v >= min && v <= max) return v;
  } catch (...) {}
  *error = flag + " takes a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  return std::nullopt;
}

// The flag wins over the environment, and an empty variable counts as unset.
std::string DataDir(const Options& o) {
  if (auto it = o.flags.find("--data"); it != o.flags.end()) return it->second;
  if (const char* env = std::getenv("HOTEL_SERVER_DATA"); env && *env) return env;
  return "hotel-server-data";
}

// Prints the reason itself when storage can't be opened, so callers only test for null and return
// 1.
std::unique_ptr<Storage> Open(const Options& o) {
  std::string error;
  auto db = o.flags.count("--database") ? o.flags.at("--database") : std::string();
  if (db.empty()) {
    if (const char* env = std::getenv("HOTEL_SERVER_DATABASE"); env) db = env;
  }
  auto storage = OpenStorage(db, DataDir(o), &error);
  if (!storage) std::fprintf(stderr, "hotel-server: %s\n", error.c_str());
  return storage;
}

// Empty only when the file can't be opened; an empty file gives an empty string, which SigningKey
// tests for separately.
std::optional<std::string> ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The key every server sharing the database signs with.
std::optional<std::string> SigningKey(const Options& o, bool postgres) {
  if (const char* env = std::getenv("HOTEL_SERVER_SIGNING_KEY"); env && *env) return std::string(env);
  if (auto it = o.flags.find("--key-file"); it != o.flags.end()) {
    // The file's bytes are the key, a trailing newline included, so servers that share a database
    // need identical files.
    auto key = ReadFile(it->second);
    if (!key || key->empty()) {
      std::fprintf(stderr, "hotel-server: cannot read the key file %s\n", it->second.c_str());
      return std::nullopt;
    }
    return key;
  }
  // A key made locally would differ from server to server, and a token signed by one would fail on
  // the others.
  if (postgres) {
    std::fprintf(stderr,
                 "hotel-server: with PostgreSQL every server must sign with the same key: set "
                 "HOTEL_SERVER_SIGNING_KEY or --key-file\n");
    return std::nullopt;
  }
  const auto file = std::filesystem::path(DataDir(o)) / "signing.key";
  // Reusing the key keeps issued tokens valid across restarts. An empty file counts as no key and
  // is overwritten below.
  if (auto key = ReadFile(file); key && !key->empty()) return key;
  const std::string key = RandomHex(32);
  // With this mask a new file is created as 0600 from the start: 0666 without the group and other
  // bits. The mask has no effect on a file that already exists, which is why chmod follows. It
  // applies to the whole process, so the old one is put back.
  const mode_t old = umask(077);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << key;
  }
  umask(old);
  ::chmod(file.c_str(), 0600);
  std::fprintf(stderr, "hotel-server: made a new signing key in %s\n", file.c_str());
  return key;
}

int Serve(const Options& o) {
  std::string error;
  ServerConfig config;
  // Each number is read only if the one before it was good, so `error` describes the first mistake
  // and testing `threads` covers all three. The token limit of 30 days is 2592000 seconds.
  auto port = Number(o, "--port", 8765, 0, 65535, &error);
  auto seconds = port ? Number(o, "--token-seconds", 3600, 1, 30LL * 24 * 3600, &error) : std::nullopt;
  auto threads = seconds ? Number(o, "--threads", 32, 1, 1024, &error) : std::nullopt;
  if (!threads) {
    std::fprintf(stderr, "hotel-server: %s\n", error.c_str());
    return 2;
  }
  config.port = static_cast<int>(*port);
  config.tokenSeconds = *seconds;
  config.threads = static_cast<int>(*threads);
  if (o.flags.count("--host")) config.host = o.flags.at("--host");
  if (o.flags.count("--app-id")) config.appId = o.flags.at("--app-id");
  config.logRequests = !o.flags.count("--quiet");
  // The ad routes' videos and pictures: --ad-creatives, $HOTEL_AD_CREATIVES, else in the data folder.
  if (o.flags.count("--ad-creatives")) config.adCreativesDir = o.flags.at("--ad-creatives");
  else if (const char* dir = std::getenv("HOTEL_AD_CREATIVES"); dir && *dir)
    config.adCreativesDir = dir;
  else
    config.adCreativesDir = (std::filesystem::path(DataDir(o)) / "ad_creatives").string();

  // Signals are taken by one thread that stops the server; the others never see them.
  sigset_t stopSignals;
  // New threads inherit the signal mask, so the block must be in place before storage and the
  // server start theirs. sigwait also needs the signals blocked, or their default action would end
  // the process.
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection the client has closed then fails with an error instead of killing the
  // server.
  signal(SIGPIPE, SIG_IGN);

  auto storage = Open(o);
  if (!storage) return 1;
  const bool postgres = o.flags.count("--database") || std::getenv("HOTEL_SERVER_DATABASE");
  auto key = SigningKey(o, postgres);
  if (!key) return 1;
  config.signingKey = *key;

  // Declared after `storage`, so it is destroyed first: its event writer may still have reports to
  // store while it shuts down.
  GameServer server(*storage, config);
  // Binding apart from listening makes the real port known before serving, which matters with
  // --port 0.
  const int bound = server.Bind();
  if (bound < 0) {
    std::fprintf(stderr, "hotel-server: cannot listen on %s:%d\n", config.host.c_str(), config.port);
    return 1;
  }
  std::printf("hotel-server listening on http://%s:%d\n", config.host.c_str(), bound);
  // When stdout is a pipe it is buffered in blocks, and a program waiting for this line to learn
  // the port would not see it.
  std::fflush(stdout);
  // Stop() makes the Listen() call below return, so Serve ends normally and its destructors run.
  std::thread stopper([&server, stopSignals] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    server.Stop();
  });
  stopper.detach();
  server.Listen();
  return 0;
}

// "2027-01-31" or "2027-01-31T12:00:00", in UTC; the code stops working at that moment.
std::optional<std::int64_t> ParseDate(const std::string& text) {
  // The length picks the format, as a bare date has exactly 10 characters. "2027-01-31" gives
  // 1801353600, midnight UTC: timegm ignores the local time zone, where mktime would apply it. A
  // "Z" after the time is accepted.
  std::tm tm{};
  std::istringstream in(text);
  in >> std::get_time(&tm, text.size() > 10 ? "%Y-%m-%dT%H:%M:%S" : "%Y-%m-%d");
  if (in.fail()) return std::nullopt;
  in >> std::ws;
  if (!in.eof() && in.peek() != 'Z') return std::nullopt;
  return static_cast<std::int64_t>(timegm(&tm));
}

// The pack as the game reads it: ids and amounts are whole numbers, none negative.
bool ValidPack(const nlohmann::json& p, std::string* why) {
  // The comma expressions store the reason and then return false. This test must come first,
  // because value() below throws on anything but an object.
  if (!p.is_object()) return *why = "the pack must be a JSON object", false;
  for (const char* k : {"gem", "coin", "unlimitedHeartTime"}) {
    // The order matters: `p` is const, so p[k] is undefined for a missing key, and get() is used
    // only on a value known to be an integer.
    if (p.contains(k) && (!p[k].is_number_integer() || p[k].get<long long>() < 0 || p[k].get<long long>() > 1000000000))
      return *why = std::string("'") + k + "' must be a whole number from 0 to 1000000000", false;
  }
  // A missing list counts as empty, so a pack may leave out both, but items [3, 5] with amounts
  // [1] is refused as 2 against 1.
  const auto items = p.value("items", nlohmann::json::array());
  const auto amounts = p.value("amounts", nlohmann::json::array());
  if (!items.is_array() || !amounts.is_array() || items.size() != amounts.size())
    return *why = "'items' and 'amounts' must be lists of the same length", false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!items[i].is_number_integer() || !amounts[i].is_number_integer() || amounts[i].get<long long>() < 0)
      return *why = "'items' and 'amounts' hold whole numbers, amounts not negative", false;
  }
  return true;
}

int GiftCodeAdd(const Options& o) {
  if (o.positional.size() != 4) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const auto& code = o.positional[2];
  if (code.empty() || code.size() > 64) {
    std::fprintf(stderr, "hotel-server: a gift code has 1 to 64 characters\n");
    return 2;
  }
  auto text = ReadFile(o.positional[3]);
  if (!text) {
    std::fprintf(stderr, "hotel-server: cannot read %s\n", o.positional[3].c_str());
    return 2;
  }
  auto pack = nlohmann::json::parse(*text, nullptr, false);
  std::string why;
  if (pack.is_discarded()) why = "the pack file is not JSON";
  // Called for its side effect: ValidPack writes its reason into `why`, which the next test reads.
  // A file that was not JSON already has its reason and skips the check.
  if (why.empty() && !ValidPack(pack, &why)) {}
  if (!why.empty()) {
    std::fprintf(stderr, "hotel-server: %s\n", why.c_str());
    return 2;
  }
  std::string error;
  // One use unless told otherwise; -1 is the only negative value allowed and stands for unlimited.
  auto uses = Number(o, "--uses", 1, -1, 1000000000, &error);
  auto type = uses ? Number(o, "--type", 0, 0, 1000, &error) : std::nullopt;
  if (!type) {
    std::fprintf(stderr, "hotel-server: %s\n", error.c_str());
    return 2;
  }
  std::int64_t until = 0;
  if (o.flags.count("--until")) {
    auto d = ParseDate(o.flags.at("--until"));
    if (!d) {
      std::fprintf(stderr, "hotel-server: --until takes YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS (UTC)\n");
      return 2;
    }
    until = *d;
  }
  // Opened only after all input has been checked, so a mistake in the arguments never reaches the
  // database.
  auto storage = Open(o);
  if (!storage) return 1;
  // dump() stores the parsed pack again as compact JSON, the text the gift code route later
  // parses.
  storage->AddGiftCode(code, pack.dump(), static_cast<int>(*type), *uses, until);
  std::printf("gift code %s: %s uses\n", code.c_str(), *uses < 0 ? "unlimited" : std::to_string(*uses).c_str());
  return 0;
}

int Config(const Options& o) {
  const std::string verb = o.positional.size() > 1 ? o.positional[1] : "";
  if (verb == "set" && o.positional.size() == 4) {
    const auto& key = o.positional[2];
    const auto& arg = o.positional[3];
    std::error_code ec;
    std::string value = arg;
    // A value that names an existing file is replaced by that file's text, so the result can
    // depend on the current folder. With the error_code, a value that can't be a path, such as a
    // long JSON text, is kept as literal text instead of throwing.
    if (std::filesystem::is_regular_file(arg, ec)) {
      auto text = ReadFile(arg);
      if (!text) {
        std::fprintf(stderr, "hotel-server: cannot read %s\n", arg.c_str());
        return 1;
      }
      value = *text;
    }
    if (key.empty() || key.size() > 128) {
      std::fprintf(stderr, "hotel-server: a key has 1 to 128 characters\n");
      return 2;
    }
    auto storage = Open(o);
    if (!storage) return 1;
    storage->SetConfig(key, value);
    std::printf("%s set (%zu characters)\n", key.c_str(), value.size());
    return 0;
  }
  if (verb == "unset" && o.positional.size() == 3) {
    auto storage = Open(o);
    if (!storage) return 1;
    // The result of the deletion selects the format string; both take the key as their one
    // argument.
    std::printf(storage->DeleteConfig(o.positional[2]) ? "%s removed\n" : "%s was not set\n", o.positional[2].c_str());
    return 0;
  }
  if (verb == "list" && o.positional.size() == 2) {
    auto storage = Open(o);
    if (!storage) return 1;
    // Lists only the length of each value, as values can be whole files.
    for (const auto& [k, v] : storage->AllConfig()) std::printf("%-32s %zu characters\n", k.c_str(), v.size());
    return 0;
  }
  std::fputs(kUsage, stderr);
  return 2;
}

// The casts below match %lld on platforms where the 64-bit integer type is long rather than long
// long.
int Stats(const Options& o) {
  auto storage = Open(o);
  if (!storage) return 1;
  auto rows = storage->Stats();
  std::printf("%-10s %8s %8s %8s %8s\n", "level", "starts", "wins", "losses", "quits");
  for (const auto& r : rows)
    std::printf("%-10s %8lld %8lld %8lld %8lld\n", r.level.c_str(), static_cast<long long>(r.starts),
                static_cast<long long>(r.wins), static_cast<long long>(r.losses), static_cast<long long>(r.quits));
  if (rows.empty()) std::printf("(no level reports yet)\n");
  return 0;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args) {
  std::string error;
  auto o = Parse(args, &error);
  if (!o) {
    std::fprintf(stderr, "hotel-server: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  const std::string command = o->positional.empty() ? "" : o->positional[0];
  // A command with the wrong number of words matches none of these lines and falls through to the
  // usage text. An exception from storage or the server becomes one line on stderr and exit code
  // 1.
  try {
    if (command == "serve" && o->positional.size() == 1) return Serve(*o);
    if (command == "config") return Config(*o);
    if (command == "giftcode" && o->positional.size() > 1 && o->positional[1] == "add") return GiftCodeAdd(*o);
    if (command == "stats" && o->positional.size() == 1) return Stats(*o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hotel-server: %s\n", e.what());
    return 1;
  }
  // Usage goes to stdout when it was asked for or no command was given, otherwise to stderr. Only
  // "help" counts as success; a bare call still returns 2.
  std::fputs(kUsage, command == "help" || command.empty() ? stdout : stderr);
  return command == "help" ? 0 : 2;
}

}  // namespace hotel::server
