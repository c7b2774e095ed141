/*
 * Issues and checks signed, expiring tokens, and supplies the hash and random hex helpers. Sign
 * writes the claims as JSON, encodes them and appends a keyed MAC; Verify recomputes that MAC from
 * the same key and reads the claims only once it matches. Nothing is stored per token, so changing
 * the key invalidates those already issued.
 */
#include "TokenSigner.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace hotel::server {
namespace {
std::string Mac(const std::string& key, const std::string& data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
       data.size(), out, &len);
  return std::string(reinterpret_cast<char*>(out), len);
}
}  // namespace

std::string Sha256Hex(const std::string& bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char d : digest) {
    // High half first: byte 0xAF gives "af", so the text is twice as long as the input.
    out += hex[d >> 4];
    out += hex[d & 15];
  }
  return out;
}

std::string RandomHex(std::size_t bytes) {
  std::string raw(bytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1)
    throw std::runtime_error("no secure random source");
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char d : raw) {
    out += hex[d >> 4];
    out += hex[d & 15];
  }
  return out;
}

std::string TokenSigner::Sign(const Claims& c) const {
  // Eight random bytes, 16 hex digits, make two tokens with equal claims differ.
  nlohmann::json j = {{"sub", c.subject}, {"typ", c.type}, {"exp", c.expires}, {"jti", RandomHex(8)}};
  if (!c.nonce.empty()) j["nonce"] = c.nonce;
  // The MAC covers the "v1." prefix as well as the claims.
  const std::string body = "v1." + Base64Url(j.dump());
  return body + "." + Base64Url(Mac(key_, body));
}

std::optional<TokenSigner::Claims> TokenSigner::Verify(const std::string& token, std::int64_t now) const {
  if (token.size() > 2048 || token.rfind("v1.", 0) != 0) return std::nullopt;
  const auto dot = token.rfind('.');
  // "v1.abc" has its last dot at 2 and "v1..abc" at 3, so both lack claims; "v1.a.abc" has it at 4
  // and goes on.
  if (dot <= 3) return std::nullopt;
  const std::string body = token.substr(0, dot);
  auto mac = FromBase64Url(token.substr(dot + 1));
  const std::string expected = Mac(key_, body);
  // Sizes are compared first because CRYPTO_memcmp reads the full length from both buffers; its
  // time does not depend on where they differ.
  if (!mac || mac->size() != expected.size() || CRYPTO_memcmp(mac->data(), expected.data(), expected.size()) != 0)
    return std::nullopt;
  auto claimsText = FromBase64Url(body.substr(3));
  if (!claimsText) return std::nullopt;
  // With exceptions off, bad JSON yields a discarded value, which fails is_object below.
  auto j = nlohmann::json::parse(*claimsText, nullptr, false);
  if (!j.is_object() || !j.contains("sub") || !j["sub"].is_string() || !j.contains("exp") ||
      !j["exp"].is_number_integer() || !j.contains("typ") || !j["typ"].is_string())
    return std::nullopt;
  Claims c{j["sub"].get<std::string>(), j["typ"].get<std::string>(), j["exp"].get<std::int64_t>(), {}};
  if (j.contains("nonce") && j["nonce"].is_string()) c.nonce = j["nonce"].get<std::string>();
  // Expiry is exclusive: with exp 100 a token passes at 99 and is refused at 100.
  if (now >= c.expires) return std::nullopt;
  return c;
}

}  // namespace hotel::server
