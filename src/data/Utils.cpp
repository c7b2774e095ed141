/*
 * Splits durations into clock parts, prints them, masks text with a repeating key and draws random
 * nonces; nothing is kept between calls. The float splitters divide and wrap in float and share
 * one saturating cast at the end, while the formatters work in 64-bit integers, so that negating
 * the smallest int cannot overflow. Random strings go through a replaceable byte source, by
 * default the secure generator.
 */
#include "data/Utils.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "platform/Crypto.h"

namespace hotel {
namespace {

// Truncation toward zero, saturating instead of the undefined out-of-range cast.
int TruncToInt(float value) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  const float t = std::trunc(value);
  // 2^31 is exact as a float but INT_MAX is not, hence >= here; -2^31 is itself a valid int, hence
  // the strict < below.
  if (t >= 2147483648.0f) return INT_MAX;
  if (t < -2147483648.0f) return INT_MIN;
  return static_cast<int>(t);
}

// A composite-format number: at least `digits` digits, zero-padded, minus sign in front.
std::string Pad(long long value, int digits) {
  const bool negative = value < 0;
  std::string magnitude = std::to_string(negative ? -value : value);
  if (static_cast<int>(magnitude.size()) < digits) magnitude.insert(0, digits - magnitude.size(), '0');
  return negative ? "-" + magnitude : magnitude;
}

std::string Clock(long long hours, long long minutes, long long seconds) {
  return Pad(hours, 1) + ":" + Pad(minutes, 2) + ":" + Pad(seconds, 2);
}

std::string Clock(long long minutes, long long seconds) { return Pad(minutes, 2) + ":" + Pad(seconds, 2); }

}  // namespace

double Utils::ConvertToUnixTime(const DateTime& time) { return time.SecondsSince2000(); }

DateTime Utils::ConvertFromUnixTime(double timeStamp) {
  return DateTime::FromSecondsSince2000(timeStamp, DateTimeKind::Utc);
}

int Utils::GetDays(float totalSeconds) { return TruncToInt(totalSeconds / 86400.0f); }

int Utils::GetHours(float totalSeconds) { return TruncToInt(totalSeconds / 3600.0f); }

// The modulo stays in float so that huge values cannot overflow before it.
int Utils::GetHoursInDay(float totalSeconds) {
  // 91800 seconds are 25.5 hours: cut to 25, then wrapped to 1.
  return TruncToInt(std::fmod(std::trunc(totalSeconds / 3600.0f), 24.0f));
}

int Utils::GetMinutes(float totalSeconds) { return TruncToInt(std::fmod(std::trunc(totalSeconds / 60.0f), 60.0f)); }

int Utils::GetSeconds(float totalSeconds) { return TruncToInt(std::fmod(totalSeconds, 60.0f)); }

std::string Utils::FormatTime(int timeMinute) {
  const long long m = timeMinute;
  // 125 gives "2:05:00" and 45 gives "45:00"; for -125 the quotient and the remainder are both
  // negative, so it prints "-2:-05:00".
  if (m >= 60 || m <= -60) return Clock(m / 60, m % 60, 0);
  return Clock(m % 60, 0);
}

std::string Utils::FormatTimeSecond(int timeSecond) {
  const long long s = timeSecond;
  if (s >= 3600 || s <= -3600) {
    const long long hours = s / 3600;
    // 3725 gives 1 hour, 62 - 60 = 2 minutes and 5 seconds: "1:02:05".
    return Clock(hours, s / 60 - hours * 60, s % 60);
  }
  return Clock(s / 60, s % 60);
}

std::u16string Utils::XOROperator(std::u16string_view input, std::u16string_view key) {
  if (key.empty()) throw std::invalid_argument("XOR key is empty");
  std::u16string out(input.size(), u'\0');
  // A running key index instead of a modulo per unit: saves are written often.
  std::size_t k = 0;
  for (std::size_t i = 0; i < input.size(); ++i) {
    out[i] = static_cast<char16_t>(input[i] ^ key[k]);
    if (++k == key.size()) k = 0;
  }
  return out;
}

std::string Utils::GenerateSHA256NonceFromRawNonce(std::string_view rawNonce) { return Crypto::Sha256Hex(rawNonce); }

std::string Utils::GenerateRandomString(int length) {
  return GenerateRandomString(length, [](std::size_t n) { return Crypto::SecureRandomBytes(n); });
}

std::string Utils::GenerateRandomString(int length, const RandomByteSource& randomBytes) {
  if (length <= 0) throw std::invalid_argument("Expected nonce to have positive length");
  constexpr std::size_t kDraw = 16;
  std::string result;
  result.reserve(static_cast<std::size_t>(length));
  // A quarter of the byte values (0 to 63) yield a character, so a draw of 16 gives about four and
  // longer strings take several draws; bytes left over at the end are dropped.
  while (result.size() < static_cast<std::size_t>(length)) {
    const std::vector<std::uint8_t> bytes = randomBytes(kDraw);
    // An empty draw adds nothing to the result, so without this the loop could spin forever.
    if (bytes.empty()) throw std::runtime_error("random source gave no bytes");
    for (std::uint8_t b : bytes) {
      if (result.size() >= static_cast<std::size_t>(length)) break;
      // Skipping rather than reducing modulo 64 keeps every character equally likely.
      if (b < NonceAlphabet.size()) result.push_back(NonceAlphabet[b]);
    }
  }
  return result;
}

}  // namespace hotel
