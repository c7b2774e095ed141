/*
 * Wires the game's HTTP routes to storage, token signing and the event writer. A device logs in
 * for an access token, and the player routes pass that token through Authorize before they read a
 * body or touch storage. The parsing helpers are given the response to refuse with, so a handler
 * just returns when one yields nothing. Reports go through events_, which blocks the request
 * thread until they are stored; an exception on the way ends in the handler that answers 500. Bind
 * must come before Listen, and Stop is called from another thread.
 */
#include "GameServer.h"

#include "AccountRoutes.h"
#include "AdRoutes.h"
#include "RouteHelpers.h"

#include <httplib.h>

#include <cstdio>

namespace hotel::server {
namespace {
// A missing or malformed id becomes an empty string; the request itself is not refused for it.
std::string RequestId(const httplib::Request& req) {
  auto id = req.get_header_value("X-Request-Id");
  return IsName(id, 64) ? id : std::string();
}

// There is no default case, so a compiler that warns about unhandled enum values points here when
// an outcome is added. Granted has no refusal text and yields an empty string.
const char* GiftRefusal(GiftOutcome o) {
  switch (o) {
    case GiftOutcome::Unknown:
      return "This gift code does not exist.";
    case GiftOutcome::Expired:
      return "This gift code has expired.";
    case GiftOutcome::UsedUp:
      return "This gift code has been used up.";
    case GiftOutcome::AlreadyRedeemed:
      return "You have already used this gift code.";
    case GiftOutcome::Granted:
      break;
  }
  return "";
}
}  // namespace

// Members are built in the order the class declares them: signer_ reads the key from config_, not
// from the moved-out parameter. Destruction runs backwards, so http_ and its handlers go before
// the events_ they use.
GameServer::GameServer(Storage& storage, ServerConfig config)
    : storage_(storage),
      config_(std::move(config)),
      signer_(config_.signingKey),
      events_(storage),
      http_(std::make_unique<httplib::Server>()) {
  // The lambda runs later, when the server starts listening, and the server owns the pool it
  // returns. As handlers wait inside events_.Add, the thread count also bounds how many reports
  // can share a batch: 32 by default.
  const int threads = config_.threads;
  http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  // A larger body ends as status 413, which the error handler below puts into words. The default
  // of 1 << 20 is 1048576 bytes.
  http_->set_payload_max_length(config_.maxBodyBytes);
  // Small answers would otherwise wait for the peer's delayed acknowledgement.
  http_->set_tcp_nodelay(true);
  // A kept-alive connection occupies a pool thread, so a silent client is dropped after 5 seconds
  // to free it, while a busy one may send up to 100000 requests.
  http_->set_keep_alive_max_count(100000);
  http_->set_keep_alive_timeout(5);
  http_->set_read_timeout(10);
  http_->set_write_timeout(10);
  if (config_.logRequests) {
    // Method, path and status only: headers carry the bearer token.
    http_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
      std::fprintf(stderr, "%s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
    });
  }
  // An exception_ptr can't be inspected directly, hence the rethrow. The details go to stderr
  // only; the client gets a fixed text. Storage failures rethrown by EventWriter::Add arrive here.
  http_->set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
    try {
      if (ep) std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "error in %s %s: %s\n", req.method.c_str(), req.path.c_str(), e.what());
    } catch (...) {
      std::fprintf(stderr, "error in %s %s\n", req.method.c_str(), req.path.c_str());
    }
    Refuse(res, 500, "internal error");
  });
  // Runs for error statuses, including those set by Refuse, so a body that is already there must
  // be kept.
  http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) Refuse(res, res.status, res.status == 413 ? "the request is too large" : "not found");
  });
  Routes();
}

GameServer::~GameServer() = default;

// With port 0 the system picks a free port and that number is returned. bind_to_port reports only
// success, so the configured port is returned in its place.
int GameServer::Bind() {
  if (config_.port == 0) return http_->bind_to_any_port(config_.host);
  return http_->bind_to_port(config_.host, config_.port) ? config_.port : -1;
}
bool GameServer::Listen() { return http_->listen_after_bind(); }
void GameServer::Stop() { http_->stop(); }

// Called once, by the constructor, before any request can arrive. The handlers keep `this` and run
// at the same time on several pool threads.
void GameServer::Routes() {
  auto& s = *http_;

  s.Post("/api/auth/login", [this](const httplib::Request& req, httplib::Response& res) {
    auto j = ObjectBody(req, res);
    if (!j) return;
    LoginRecord l;
    auto device = Text(*j, "deviceId", 128, res, true);
    if (!device) return;
    l.deviceId = *device;
    // Pairs each JSON key with the field it fills. Only the first entry spells out std::pair
    // because the element type is deduced from it. The first field that is refused ends the
    // request.
    for (auto [key, field] : {std::pair{"appId", &l.appId},
                              {"version", &l.version},
                              {"os", &l.os},
                              {"lang", &l.lang},
                              {"userType", &l.userType}}) {
      auto v = Text(*j, key, 64, res);
      if (!v) return;
      *field = *v;
    }
    // Checked before LoginDevice, so a refused login leaves nothing in storage. An empty
    // configured id accepts every application.
    if (!config_.appId.empty() && l.appId != config_.appId) return Refuse(res, 400, "unknown application");
    const auto player = storage_.LoginDevice(l, Now());
    // Player 7 becomes subject "p7" of kind "access". Sign-in below issues "u..." subjects of kind
    // "id", which keeps players and accounts apart.
    TokenSigner::Claims c{"p" + std::to_string(player), "access", Now() + config_.tokenSeconds, {}};
    Reply(res, 200, {{"accessToken", signer_.Sign(c)}});
  });

  s.Post("/api/giftcode/check", [this](const httplib::Request& req, httplib::Response& res) {
    const auto player = Authorize(signer_, req, res);
    if (!player) return;
    auto j = ObjectBody(req, res);
    if (!j) return;
    auto code = Text(*j, "code", 64, res, true);
    if (!code) return;
    auto r = storage_.RedeemGiftCode(*code, player, Now());
    // A refused code is still a 200: the client tells it by "code" 1 and gets a text for the
    // player in "message".
    if (r.outcome != GiftOutcome::Granted) {
      Reply(res, 200, {{"code", 1}, {"result", {{"giftType", 0}, {"message", GiftRefusal(r.outcome)}}}});
      return;
    }
    // The pack is stored as text and parsed again here, so that "gift" is a nested object and not
    // a quoted string.
    auto pack = Json::parse(r.pack, nullptr, false);
    Reply(res, 200, {{"code", 0}, {"result", {{"gift", pack}, {"giftType", r.giftType}, {"message", "OK"}}}});
  });

  s.Post("/api/user/set/language", [this](const httplib::Request& req, httplib::Response& res) {
    const auto player = Authorize(signer_, req, res);
    if (!player) return;
    auto j = ObjectBody(req, res);
    if (!j) return;
    auto lang = Text(*j, "lang", 32, res, true);
    if (!lang) return;
    // Two separate writes: if the report fails, the client sees a 500 although the language is
    // already set. Repeating the request just sets the same language again.
    storage_.SetLanguage(player, *lang);
    events_.Add({RequestId(req), player, "language", "lang", *lang, 0, req.body, Now()});
    Reply(res, 200, {{"code", 0}});
  });

  s.Post("/api/user/event", [this](const httplib::Request& req, httplib::Response& res) {
    const auto player = Authorize(signer_, req, res);
    if (!player) return;
    auto j = ObjectBody(req, res);
    if (!j) return;
    auto name = Text(*j, "name", 128, res, true);
    if (!name) return;
    auto value = Text(*j, "value", 256, res);
    if (!value) return;
    std::int64_t num = 0;
    // A missing 'num' counts as 0. A number written as 3.0 parses as floating point and is refused
    // like 1.5.
    if (auto it = j->find("num"); it != j->end()) {
      if (!it->is_number_integer()) return Refuse(res, 400, "'num' must be a whole number");
      num = it->get<std::int64_t>();
    }
    events_.Add({RequestId(req), player, "user_event", *name, *value, num, req.body, Now()});
    Reply(res, 200, {{"code", 0}});
  });

  s.Post("/api/analytic/log/event", [this](const httplib::Request& req, httplib::Response& res) {
    const auto player = Authorize(signer_, req, res);
    if (!player) return;
    // The event's name comes from the query string, while the body is stored whole as the report's
    // payload.
    const auto eventName = req.get_param_value("eventName");
    if (!IsName(eventName, 64)) return Refuse(res, 400, "'eventName' must name the event");
    auto j = ObjectBody(req, res);
    if (!j) return;
    events_.Add({RequestId(req), player, "analytic", eventName, {}, 0, req.body, Now()});
    Reply(res, 200, {{"code", 0}});
  });

  // Remote configuration: public, read before any login.
  s.Get("/api/config", [this](const httplib::Request&, httplib::Response& res) {
    Json values = Json::object();
    // Each value is sent as a JSON string even when its text is itself JSON, so a client has to
    // parse such a value a second time.
    for (const auto& [k, v] : storage_.AllConfig()) values[k] = v;
    Reply(res, 200, {{"values", values}});
  });

  s.Post("/api/analytics/event", [this](const httplib::Request& req, httplib::Response& res) {
    const auto player = Authorize(signer_, req, res);
    if (!player) return;
    auto j = ObjectBody(req, res);
    if (!j) return;
    auto name = Text(*j, "name", 64, res, true);
    if (!name) return;
    if (!IsName(*name, 64)) return Refuse(res, 400, "'name' must name the event");
    // 'params' may be left out, but an explicit null is refused like any other value that is not
    // an object.
    if (auto it = j->find("params"); it != j->end() && !it->is_object())
      return Refuse(res, 400, "'params' must be an object");
    events_.Add({RequestId(req), player, "analytics", *name, {}, 0, req.body, Now()});
    Reply(res, 200, {{"code", 0}});
  });

  s.Post("/api/analytics/user_property", [this](const httplib::Request& req, httplib::Response& res) {
    const auto player = Authorize(signer_, req, res);
    if (!player) return;
    auto j = ObjectBody(req, res);
    if (!j) return;
    auto name = Text(*j, "name", 64, res, true);
    if (!name) return;
    auto value = Text(*j, "value", 256, res);
    if (!value) return;
    // Written straight to storage: no report is made, so this does not pass through the event
    // writer.
    storage_.SetUserProperty(player, *name, *value);
    Reply(res, 200, {{"code", 0}});
  });

  // Accounts: this server is the identity provider of both sign-in kinds. The client
  // proves an account with the secret it was created with.
  s.Post("/api/account/signin", [this](const httplib::Request& req, httplib::Response& res) {
    const auto player = Authorize(signer_, req, res);
    if (!player) return;
    auto j = ObjectBody(req, res);
    if (!j) return;
    auto provider = Text(*j, "provider", 32, res, true);
    if (!provider) return;
    if (*provider != "facebook" && *provider != "apple") return Refuse(res, 400, "unknown provider");
    // Each field is read only if the one before it was accepted, so a bad request gets a single
    // refusal. An empty `nonce` therefore stands for a failure in any of the three.
    auto subject = Text(*j, "subject", 128, res, true);
    auto secret = subject ? Text(*j, "secret", 256, res, true) : std::nullopt;
    auto nonce = secret ? Text(*j, "nonce", 128, res) : std::nullopt;
    if (!nonce) return;
    if (secret->size() < 16) return Refuse(res, 400, "'secret' is too short");
    // The salted hash is made before it is known whether the account exists. For an existing
    // account the comparison below uses the salt in the returned record, not this one.
    const std::string salt = RandomHex(16);
    auto account = storage_.FindOrCreateAccount(*provider, *subject, salt + ":" + Sha256Hex(salt + *secret), Now());
    // Splits "salt:hash" at the first colon, so "ab12:9f03" gives salt "ab12" and hash "9f03".
    // Without a colon `expected` stays empty and the length test below refuses the sign-in.
    const auto colon = account.secret.find(':');
    const std::string storedSalt = account.secret.substr(0, colon);
    const std::string expected = colon == std::string::npos ? std::string() : account.secret.substr(colon + 1);
    const std::string given = Sha256Hex(storedSalt + *secret);
    // CRYPTO_memcmp takes the same time wherever the first difference lies, but it reads
    // given.size() bytes from both sides, so the lengths must be compared first.
    if (expected.size() != given.size() || CRYPTO_memcmp(expected.data(), given.data(), given.size()) != 0)
      return Refuse(res, 403, "wrong credential");
    // Linking comes only after the secret matched, since the cloud save routes rely on this link
    // alone to choose the account.
    storage_.LinkPlayer(player, account.id);
    const std::string userId = "u" + std::to_string(account.id);
    TokenSigner::Claims c{userId, "id", Now() + config_.tokenSeconds, *nonce};
    Reply(res, 200, {{"userId", userId}, {"idToken", signer_.Sign(c)}, {"created", account.created}});
  });

  s.Post("/api/account/signout", [this](const httplib::Request& req, httplib::Response& res) {
    const auto player = Authorize(signer_, req, res);
    if (!player) return;
    // Account 0 means "none": the cloud routes answer 403 while LinkedAccount gives 0.
    storage_.LinkPlayer(player, 0);
    Reply(res, 200, {{"code", 0}});
  });

  // The cloud copy belongs to the account the caller's device is signed in to; no
  // request names an account, so no token reaches another's copy.
  s.Get("/api/cloud/save", [this](const httplib::Request& req, httplib::Response& res) {
    const auto player = Authorize(signer_, req, res);
    if (!player) return;
    const auto account = storage_.LinkedAccount(player);
    if (!account) return Refuse(res, 403, "not signed in to an account");
    auto save = storage_.ReadSave(account);
    // Version 0 means nothing has been saved yet and goes out with null data. Stored text that
    // does not parse also gives null, but keeps its version number.
    Json data = save.version ? Json::parse(save.data, nullptr, false) : Json(nullptr);
    if (data.is_discarded()) data = nullptr;
    Reply(res, 200, {{"version", save.version}, {"data", data}});
  });

  s.Post("/api/cloud/save", [this](const httplib::Request& req, httplib::Response& res) {
    const auto player = Authorize(signer_, req, res);
    if (!player) return;
    const auto account = storage_.LinkedAccount(player);
    if (!account) return Refuse(res, 403, "not signed in to an account");
    auto j = ObjectBody(req, res);
    if (!j) return;
    auto version = j->find("version");
    auto data = j->find("data");
    // The type test has to come before get(). 0 is allowed because it is what the read route
    // reports when there is no copy, so it is what a first save sends.
    if (version == j->end() || !version->is_number_integer() || version->get<std::int64_t>() < 0)
      return Refuse(res, 400, "'version' must be the version the copy was made from");
    if (data == j->end() || !data->is_object()) return Refuse(res, 400, "'data' must be the save's JSON object");
    auto w = storage_.WriteSave(account, version->get<std::int64_t>(), data->dump(), Now());
    // The 409 carries the version storage reports, which tells the client where the cloud copy
    // stands.
    if (!w.written) {
      Reply(res, 409, {{"version", w.version}, {"message", "the cloud copy is newer"}});
      return;
    }
    Reply(res, 200, {{"version", w.version}});
  });

  AddAccountRoutes(s, storage_, signer_);

  // House-ad campaigns: the list is what the operator set as "camp_list"; status reports
  // are stored with the events.
  s.Get("/api/camp/get", [this](const httplib::Request&, httplib::Response& res) {
    auto config = storage_.AllConfig();
    // A list that was never set and one that does not parse both come out as an empty object, so
    // clients get valid JSON either way.
    auto list = Json::parse(config.count("camp_list") ? config["camp_list"] : std::string("{}"), nullptr, false);
    Reply(res, 200, list.is_discarded() ? Json::object() : list);
  });
  s.Post("/api/camp/update", [this](const httplib::Request& req, httplib::Response& res) {
    auto j = ObjectBody(req, res);
    if (!j) return;
    // This route takes no token, so the report is filed under player 0.
    events_.Add({RequestId(req), 0, "camp_update", {}, {}, 0, req.body, Now()});
    Reply(res, 200, {{"code", 0}});
  });
  RegisterAdRoutes(s, storage_, events_, config_.adCreativesDir);
}

}  // namespace hotel::server
