/*
 * Registers the HTTP routes that issue, check and end password-based identity tokens and link a
 * player to the account behind one. Authorizing finds or makes the account and hands out a signed
 * token and a code, both tied to the caller's hashed nonce. The device sign-in takes them back
 * with the raw nonce and links the player, which the link reward requires. The handlers share
 * state only through Storage: accounts, links, and markers keyed by nonce, code hash or account
 * id. Tokens are not stored, so revoking one means setting a marker that the later checks look up.
 */
#include "AccountRoutes.h"

#include "RouteHelpers.h"

#include <httplib.h>
#include <sodium.h>

#include <stdexcept>

namespace hotel::server {
namespace {
constexpr std::int64_t kIdentitySeconds = 30 * 24 * 3600;  // a stored credential's life
constexpr std::int64_t kCodeSeconds = 600;                 // an unused authorization code's life
constexpr const char* kProvider = "password";
// Keeps identity tokens apart from others made by the same signer: IdentityClaims refuses a token
// of another type even when its signature is good.
constexpr const char* kTokenType = "identity";

// Upper case is refused, so one hash has one spelling and cannot produce two different marker
// keys.
bool IsHex64(const std::string& s) {
  if (s.size() != 64) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool IsUserName(const std::string& s) { return s.size() >= 3 && IsName(s, 32); }

// Reads the number from a user id, or gives 0 when it is malformed: "u42" gives 42, while "u4x"
// stops after one digit and gives 0. Overflow and missing digits throw in stoll and also end as 0.
std::int64_t AccountIdOf(const std::string& userId) {
  if (userId.size() < 2 || userId[0] != 'u') return 0;
  try {
    std::size_t used = 0;
    const auto id = std::stoll(userId.substr(1), &used);
    return used + 1 == userId.size() && id > 0 ? id : 0;
  } catch (...) {
    return 0;
  }
}

// The result is a text that holds the salt and cost settings beside the hash, so checking a
// password later needs nothing else stored.
std::string HashPassword(const std::string& password) {
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw std::runtime_error("password hashing ran out of memory");
  return out;
}

bool PasswordMatches(const std::string& stored, const std::string& password) {
  // An account with no stored hash matches no password. The length limit keeps to what
  // crypto_pwhash_str can produce with its terminator.
  if (stored.empty() || stored.size() >= crypto_pwhash_STRBYTES) return false;
  return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

// The claims of an identity token this server signed, unexpired, or nullopt.
std::optional<TokenSigner::Claims> IdentityClaims(const TokenSigner& signer, const std::string& token) {
  auto c = signer.Verify(token, Now());
  if (!c || c->type != kTokenType || !AccountIdOf(c->subject) || !IsHex64(c->nonce)) return std::nullopt;
  return c;
}

// Only the hash of a code goes into storage, so the stored key does not reveal the code.
std::string CodeKey(const std::string& code) { return "code:" + Sha256Hex(code); }
}  // namespace

void AddAccountRoutes(httplib::Server& s, Storage& storage, const TokenSigner& signer) {
  // Must come before any hashing. A positive result means the library was already started, so only
  // a negative one is a failure.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");

  // The provider's sign-in: a name new to the server makes its account with this password.
  s.Post("/api/identity/authorize", [&storage, &signer](const httplib::Request& req, httplib::Response& res) {
    auto j = ObjectBody(req, res);
    if (!j) return;
    auto name = Field(*j, "username", 32, res);
    if (!name) return;
    auto password = Field(*j, "password", 128, res);
    if (!password) return;
    auto nonce = Field(*j, "nonce", 64, res);
    if (!nonce) return;
    if (!IsUserName(*name)) return Refuse(res, 400, "the name takes 3 to 32 letters, digits, '.', '_' or '-'");
    if (password->size() < 8) return Refuse(res, 400, "the password needs at least 8 characters");
    if (!IsHex64(*nonce)) return Refuse(res, 400, "'nonce' must be the SHA-256 of the raw nonce in hex");
    const auto now = Now();
    // The hash is computed before it is known whether the name exists, so finding and creating
    // stay one storage call. A new account skips the password check because its secret comes from
    // this request.
    auto account = storage.FindOrCreateAccount(kProvider, *name, HashPassword(*password), now);
    if (!account.created && !PasswordMatches(account.secret, *password))
      return Refuse(res, 403, "wrong name or password");
    // A nonce signs in once: a replayed request gets nothing.
    if (!storage.ClaimMarker("nonce:" + *nonce, std::to_string(account.id), now))
      return Refuse(res, 409, "this sign-in request was already used");
    const std::string userId = "u" + std::to_string(account.id);
    const std::string code = RandomHex(32);
    // For account 42 the record reads "u42|nonce|expiry". Sign-in compares everything up to the
    // last separator and reads the rest as a time.
    storage.SetMarker(CodeKey(code), userId + "|" + *nonce + "|" + std::to_string(now + kCodeSeconds), now);
    TokenSigner::Claims c{userId, kTokenType, now + kIdentitySeconds, *nonce};
    Reply(res, 200,
          {{"userId", userId},
           {"identityToken", signer.Sign(c)},
           {"authorizationCode", code},
           {"created", account.created}});
  });

  // Credential state of a stored sign-in: "authorized", "revoked" or "not_found".
  s.Post("/api/identity/state", [&storage, &signer](const httplib::Request& req, httplib::Response& res) {
    auto j = ObjectBody(req, res);
    if (!j) return;
    auto userId = Field(*j, "userId", 32, res);
    if (!userId) return;
    auto token = Field(*j, "identityToken", 2048, res);
    if (!token) return;
    auto c = IdentityClaims(signer, *token);
    const char* state = "authorized";
    // An expired, unverifiable or foreign token is "not_found"; only a valid token of this user is
    // looked up among the revoked ones.
    if (!c || c->subject != *userId) state = "not_found";
    else if (storage.Marker("revoked:" + c->nonce))
      state = "revoked";
    Reply(res, 200, {{"state", state}});
  });

  s.Post("/api/identity/revoke", [&storage, &signer](const httplib::Request& req, httplib::Response& res) {
    auto j = ObjectBody(req, res);
    if (!j) return;
    auto token = Field(*j, "identityToken", 2048, res);
    if (!token) return;
    // A token that is no longer valid needs no marker, since IdentityClaims refuses it anyway. The
    // reply is the same, so signing out twice does no harm.
    if (auto c = IdentityClaims(signer, *token)) storage.SetMarker("revoked:" + c->nonce, c->subject, Now());
    Reply(res, 200, {{"code", 0}});
  });

  // The device signs in to the account service with the provider's credential. The code
  // is bound to the first device that uses it; the same device may sign in with it again
  // (silent sign-in at start) until the token expires or is revoked.
  s.Post("/api/account/signin/identity", [&storage, &signer](const httplib::Request& req, httplib::Response& res) {
    const auto player = Authorize(signer, req, res);
    if (!player) return;
    auto j = ObjectBody(req, res);
    if (!j) return;
    auto token = Field(*j, "identityToken", 2048, res);
    if (!token) return;
    auto code = Field(*j, "authorizationCode", 128, res);
    if (!code) return;
    auto rawNonce = Field(*j, "rawNonce", 128, res);
    if (!rawNonce) return;
    auto c = IdentityClaims(signer, *token);
    if (!c) return Refuse(res, 401, "the identity token is not valid");
    // The token shows only the hash, so the caller must know the raw value it was made from.
    if (Sha256Hex(*rawNonce) != c->nonce) return Refuse(res, 403, "the nonce does not match the identity token");
    if (storage.Marker("revoked:" + c->nonce)) return Refuse(res, 401, "this sign-in has ended; sign in again");
    const auto now = Now();
    auto codeRecord = storage.Marker(CodeKey(*code));
    const std::string prefix = c->subject + "|" + c->nonce + "|";
    if (!codeRecord || codeRecord->rfind(prefix, 0) != 0)
      return Refuse(res, 403, "the authorization code does not belong to this identity token");
    const std::string device = "p" + std::to_string(player);
    // The first device to arrive claims the nonce. Later calls compare the stored device with
    // their own and skip the code's expiry, which is what lets a silent sign-in work after the ten
    // minutes.
    if (!storage.ClaimMarker("bound:" + c->nonce, device, now)) {
      if (storage.Marker("bound:" + c->nonce).value_or("") != device)
        return Refuse(res, 403, "this sign-in was already used by another device");
    } else {
      // Stays 0 if the expiry cannot be read, so such a code counts as expired.
      std::int64_t until = 0;
      try {
        until = std::stoll(codeRecord->substr(prefix.size()));
      } catch (...) {}
      if (now > until) {
        // The claim above already bound this device. Overwriting it with a word that matches no
        // "p" id stops a second try from passing as a repeat sign-in.
        storage.SetMarker("bound:" + c->nonce, "expired", now);
        return Refuse(res, 403, "the authorization code has expired");
      }
    }
    const auto accountId = AccountIdOf(c->subject);
    storage.LinkPlayer(player, accountId);
    Reply(res, 200, {{"userId", c->subject}});
  });

  // The reward for linking an account, once per account whatever the device.
  s.Post("/api/account/link_reward", [&storage, &signer](const httplib::Request& req, httplib::Response& res) {
    const auto player = Authorize(signer, req, res);
    if (!player) return;
    const auto account = storage.LinkedAccount(player);
    if (!account) return Refuse(res, 403, "not signed in to an account");
    // The key holds the account, not the player, so a second device on the same account gets a
    // normal reply with granted false.
    const bool granted =
        storage.ClaimMarker("link_reward:" + std::to_string(account), "p" + std::to_string(player), Now());
    Reply(res, 200, {{"granted", granted}});
  });
}

}  // namespace hotel::server
