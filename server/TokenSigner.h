#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Base64Url.h"

namespace hotel::server {

// Bearer tokens: "v1." + base64url(claims JSON) + "." + base64url(HMAC-SHA256 of the
// claims part). The key comes from the operator's setting; the server never logs it
// nor a token.
class TokenSigner {
 public:
  struct Claims {
    std::string subject;       // "p<player id>" or "u<account id>"
    std::string type;          // "access" (device login) or "id" (account identity)
    std::int64_t expires = 0;  // unix seconds
    std::string nonce;         // the hashed nonce the client sent with an account sign-in
  };

  explicit TokenSigner(std::string key) : key_(std::move(key)) {}
  std::string Sign(const Claims& claims) const;
  // The claims of a token this key signed that has not expired at `now`.
  std::optional<Claims> Verify(const std::string& token, std::int64_t now) const;

 private:
  std::string key_;
};

using hotel::Base64Url;
using hotel::FromBase64Url;
std::string Sha256Hex(const std::string& bytes);
std::string RandomHex(std::size_t bytes);

}  // namespace hotel::server
