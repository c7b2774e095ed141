/*
 * Shared steps of the HTTP routes: reading JSON fields, checking the access token and writing JSON
 * answers. The readers return an empty optional, or 0 for the player, once they have written the
 * refusal into res, so a route only has to return at that point.
 */
#include "RouteHelpers.h"

#include <httplib.h>

#include <cctype>
#include <chrono>

namespace hotel::server {

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void Reply(httplib::Response& res, int status, const Json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& message) {
  Reply(res, status, {{"message", message}});
}

std::optional<Json> ObjectBody(const httplib::Request& req, httplib::Response& res) {
  // With exceptions turned off, a parse failure comes back as a discarded value.
  auto j = Json::parse(req.body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Refuse(res, 400, "the body is not a JSON object");
    return std::nullopt;
  }
  return j;
}

namespace {
void RefuseText(httplib::Response& res, const char* key, std::size_t max) {
  Refuse(res, 400, std::string("'") + key + "' must be a text of 1 to " + std::to_string(max) + " characters");
}
}  // namespace

std::optional<std::string> Text(const Json& j, const char* key, std::size_t max, httplib::Response& res,
                                bool required) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) {
    // A null field counts as missing. An optional one gives an empty string, not nullopt, which is
    // kept for refusals.
    if (!required) return std::string();
    Refuse(res, 400, std::string("'") + key + "' is missing");
    return std::nullopt;
  }
  if (!it->is_string() || it->get_ref<const std::string&>().size() > max ||
      (required && it->get_ref<const std::string&>().empty())) {
    RefuseText(res, key, max);
    return std::nullopt;
  }
  return it->get<std::string>();
}

// Checks for a missing field first, because Text would answer it with the "is missing" message.
std::optional<std::string> Field(const Json& j, const char* key, std::size_t max, httplib::Response& res) {
  if (auto it = j.find(key); it == j.end() || it->is_null()) {
    RefuseText(res, key, max);
    return std::nullopt;
  }
  return Text(j, key, max, res, true);
}

bool IsName(const std::string& s, std::size_t max) {
  if (s.empty() || s.size() > max) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
  return true;
}

std::int64_t Authorize(const TokenSigner& signer, const httplib::Request& req, httplib::Response& res) {
  const auto header = req.get_header_value("Authorization");
  std::optional<TokenSigner::Claims> claims;
  if (header.rfind("Bearer ", 0) == 0) claims = signer.Verify(header.substr(7), Now());
  // Player tokens carry the letter p and the id as subject, so "p42" gives player 42. Tokens of
  // another type are refused even when they verify.
  if (!claims || claims->type != "access" || claims->subject.size() < 2 || claims->subject[0] != 'p') {
    Refuse(res, 401, "log in again");
    return 0;
  }
  // Stays 0 when stoll throws on text that is no number or is too large, and so ends in the same
  // 401.
  std::int64_t id = 0;
  try {
    id = std::stoll(claims->subject.substr(1));
  } catch (...) {}
  if (id > 0) return id;
  Refuse(res, 401, "log in again");
  return 0;
}

}  // namespace hotel::server
