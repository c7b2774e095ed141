#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DateTime.h"

namespace hotel {

// Stateless helpers shared across the game: its time-stamp clock, duration splitting,
// clock texts, code-unit XOR and sign-in nonces.
class Utils {
 public:
  // Time stamps count seconds from 2000-01-01 00:00:00; the kind of `time` is ignored.
  static double ConvertToUnixTime(const DateTime& time);
  static DateTime ConvertFromUnixTime(double timeStamp);

  // Splitting a duration. Computed in 32-bit float like the rest of the game's timers,
  // truncated toward zero; remainders keep the sign of the dividend. Results beyond the
  // int range saturate and NaN gives 0.
  static int GetDays(float totalSeconds);
  static int GetHours(float totalSeconds);
  static int GetHoursInDay(float totalSeconds);
  static int GetMinutes(float totalSeconds);
  static int GetSeconds(float totalSeconds);

  // "H:MM:SS" from an hour on, else "MM:SS". Negative parts keep their minus sign.
  static std::string FormatTime(int timeMinute);
  static std::string FormatTimeSecond(int timeSecond);

  // Code unit i of `input` XOR code unit (i mod key length) of `key`. Its own inverse.
  // Throws std::invalid_argument for an empty key.
  static std::u16string XOROperator(std::u16string_view input, std::u16string_view key);

  // SHA-256 of the UTF-8 text, as 64 lowercase hexadecimal digits.
  static std::string GenerateSHA256NonceFromRawNonce(std::string_view rawNonce);

  // `length` characters of NonceAlphabet drawn from the secure random generator.
  // Throws std::invalid_argument for length <= 0.
  static std::string GenerateRandomString(int length);
  // The same with a replaceable byte source (called with 16 for each draw).
  using RandomByteSource = std::function<std::vector<std::uint8_t>(std::size_t)>;
  static std::string GenerateRandomString(int length, const RandomByteSource& randomBytes);

  // 64 characters, no capital W.
  static constexpr std::string_view NonceAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
};

}  // namespace hotel
