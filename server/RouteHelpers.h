#pragma once
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "TokenSigner.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

// What every route family reads and answers with, so that they all refuse alike.
namespace hotel::server {

using Json = nlohmann::json;

// Seconds since the epoch, the clock of tokens and stored times.
std::int64_t Now();

void Reply(httplib::Response& res, int status, const Json& body);
// A 4xx or 5xx whose body is {"message": message}.
void Refuse(httplib::Response& res, int status, const std::string& message);

// The body as a JSON object, or a 400 already written.
std::optional<Json> ObjectBody(const httplib::Request& req, httplib::Response& res);

// A string field of at most `max` bytes; missing reads as empty. Nullopt when it is of
// another type or too long (400 written).
std::optional<std::string> Text(const Json& j, const char* key, std::size_t max, httplib::Response& res,
                                bool required = false);
// A required text of 1 to `max` bytes where a missing one gets the answer of a bad one.
std::optional<std::string> Field(const Json& j, const char* key, std::size_t max, httplib::Response& res);

// 1 to `max` letters, digits, '_', '-' or '.'.
bool IsName(const std::string& s, std::size_t max);

// The player of the request's access token, or 0 with a 401 written.
std::int64_t Authorize(const TokenSigner& signer, const httplib::Request& req, httplib::Response& res);

}  // namespace hotel::server
