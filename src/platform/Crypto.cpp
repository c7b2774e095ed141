/*
 * Wraps OpenSSL's SHA-256 and random generator behind calls that run InitOnce first, throw on
 * failure, and share HexOf for their text results.
 */
#include "platform/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace hotel {

namespace {
std::string HexOf(const unsigned char* bytes, std::size_t n) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    // High four bits first: byte 0xAF becomes "af".
    out.push_back(kHex[bytes[i] >> 4]);
    out.push_back(kHex[bytes[i] & 0x0F]);
  }
  return out;
}
// The library's state is left to the end of the process: its clean-up at exit was a
// noticeable part of a short simulator run.
void InitOnce() {
  // The static runs its initialiser once, even when first calls overlap. This has to precede any
  // other OpenSSL call, which could start the library with its exit handler.
  static const bool done = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;
  (void)done;
}
}  // namespace

std::string Crypto::SecureRandomHex(std::size_t n) {
  const auto bytes = SecureRandomBytes(n);
  return HexOf(bytes.data(), bytes.size());
}

std::string Crypto::Sha256Hex(std::string_view bytes) {
  InitOnce();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 digest failed");
  return HexOf(digest, length);
}

std::vector<std::uint8_t> Crypto::SecureRandomBytes(std::size_t n) {
  InitOnce();
  std::vector<std::uint8_t> out(n);
  std::size_t done = 0;
  while (done < n) {
    // RAND_bytes takes an int length, so larger requests are filled in pieces of at most INT_MAX;
    // n of 0 skips the loop and gives an empty vector.
    const int chunk = static_cast<int>(std::min<std::size_t>(n - done, INT_MAX));
    if (RAND_bytes(out.data() + done, chunk) != 1) throw std::runtime_error("secure random generator failed");
    done += static_cast<std::size_t>(chunk);
  }
  return out;
}

}  // namespace hotel
