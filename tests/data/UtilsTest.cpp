/*
 * Checks the time, formatting, XOR and nonce helpers against fixed values, with SHA-256 and the
 * random bytes of Crypto beside them. Durations are split part by part and the clock texts are
 * built from such parts, so truncation towards zero and negative values are tested in both. Random
 * strings are tested twice over: with the default source only length and alphabet can be checked,
 * while a scripted source in place of it fixes the exact output and the number of bytes drawn.
 */
#include "data/Utils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <stdexcept>

#include "platform/Crypto.h"

namespace hotel {
namespace {

TEST(UtilsTimeStamp, CountsSecondsFrom2000) {
  DateTime jan2{2000, 1, 2, 0, 0, 0, 0, DateTimeKind::Utc};
  EXPECT_EQ(Utils::ConvertToUnixTime(jan2), 86400);
  EXPECT_EQ(Utils::ConvertFromUnixTime(0), (DateTime{2000, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc}));

  // A local date and time counts local wall-clock seconds.
  DateTime local{2000, 1, 1, 9, 0, 0, 0, DateTimeKind::Local};
  // A local time is not converted to UTC first, so nine o'clock gives 32400 in whatever time zone
  // the test runs.
  EXPECT_EQ(Utils::ConvertToUnixTime(local), 9 * 3600);

  // A fraction of .75 is exact in binary, so the round trip can be compared with plain equality;
  // it fails if DateTime drops the part below a second.
  const double stamp = 762525296.75;
  const DateTime back = Utils::ConvertFromUnixTime(stamp);
  EXPECT_EQ(back.kind, DateTimeKind::Utc);
  EXPECT_EQ(Utils::ConvertToUnixTime(back), stamp);
}

struct SplitCase {
  float seconds;
  // Days and hours count the whole duration, the other three are remainders: 90000 seconds are 1
  // day or 25 hours, with 1 hour in the day.
  int days, hours, hoursInDay, minutes, secs;
};

TEST(UtilsSplit, DurationsSplitWithTruncationAndTheDividendsSign) {
  const SplitCase cases[] = {
      {0, 0, 0, 0, 0, 0},
      {3725, 0, 1, 1, 2, 5},
      {86399, 0, 23, 23, 59, 59},
      {86400, 1, 24, 0, 0, 0},
      {90000, 1, 25, 1, 0, 0},
      {59.9f, 0, 0, 0, 0, 59},
      {-3725, 0, -1, -1, -2, -5},
      {-90000, -1, -25, -1, 0, 0},
      {-0.5f, 0, 0, 0, 0, 0},
      // Float division rounds this up to a whole hour; double would not.
      {471869984.0f, 5461, 131075, 11, 59, 44},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(Utils::GetDays(c.seconds), c.days);
    // For 471869984 the quotient by 3600 is about 131074.9956. Floats of that size are 1/64 apart,
    // so it becomes 131075, while the minutes and seconds still read 59 and 44.
    EXPECT_EQ(Utils::GetHours(c.seconds), c.hours);
    EXPECT_EQ(Utils::GetHoursInDay(c.seconds), c.hoursInDay);
    EXPECT_EQ(Utils::GetMinutes(c.seconds), c.minutes);
    EXPECT_EQ(Utils::GetSeconds(c.seconds), c.secs);
  }
}

TEST(UtilsSplit, ValuesBeyondIntSaturateAndNanIsZero) {
  EXPECT_EQ(Utils::GetDays(1e20f), INT_MAX);
  EXPECT_EQ(Utils::GetHours(-1e20f), INT_MIN);
  const int h = Utils::GetHoursInDay(1e20f);
  // Only the range is checked here: the remainder has to stay within a day even when the hour
  // count itself saturates.
  EXPECT_TRUE(h >= 0 && h < 24);
  const int m = Utils::GetMinutes(-1e20f);
  EXPECT_TRUE(m > -60 && m <= 0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(Utils::GetDays(nan), 0);
  EXPECT_EQ(Utils::GetSeconds(nan), 0);
  // Infinity has no remainder, so the seconds come out as 0, as they do for NaN.
  EXPECT_EQ(Utils::GetSeconds(std::numeric_limits<float>::infinity()), 0);
}

struct FormatCase {
  int value;
  const char* text;
};

// The value is in minutes, so the seconds always read 00. Hours appear from 60 on and are not
// padded. The sign goes on each part that is not zero: -90 gives -1:-30:00, but -60 gives
// -1:00:00.
TEST(UtilsFormat, MinutesClock) {
  const FormatCase cases[] = {
      {0, "00:00"},        {5, "05:00"},   {45, "45:00"},   {59, "59:00"},     {60, "1:00:00"},    {90, "1:30:00"},
      {6000, "100:00:00"}, {-5, "-05:00"}, {-59, "-59:00"}, {-60, "-1:00:00"}, {-90, "-1:-30:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::FormatTime(c.value), c.text) << c.value;
}

// The value is in seconds. INT_MIN is 596523 hours, 14 minutes and 8 seconds below zero; its
// positive counterpart does not fit in an int, so the split has to work on the negative number.
TEST(UtilsFormat, SecondsClock) {
  const FormatCase cases[] = {
      {0, "00:00"},
      {5, "00:05"},
      {65, "01:05"},
      {3599, "59:59"},
      {3600, "1:00:00"},
      {3725, "1:02:05"},
      {90061, "25:01:01"},
      {-5, "00:-05"},
      {-65, "-01:-05"},
      {-3599, "-59:-59"},
      {-3725, "-1:-02:-05"},
      {INT_MAX, "596523:14:07"},
      {INT_MIN, "-596523:-14:-08"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::FormatTimeSecond(c.value), c.text) << c.value;
}

TEST(UtilsXor, CombinesCodeUnitsWithTheRepeatedKey) {
  const std::u16string key = {0x0001, 0x0100};
  EXPECT_EQ(Utils::XOROperator(u"{}", key), (std::u16string{u'{' ^ 0x0001, u'}' ^ 0x0100}));
  // The third unit wraps round to the first key unit.
  EXPECT_EQ(Utils::XOROperator(u"abc", key), (std::u16string{u'a' ^ 1, u'b' ^ 0x100, u'c' ^ 1}));
  EXPECT_EQ(Utils::XOROperator(u"", key), u"");
  // A key longer than the text is used only as far as the text goes.
  EXPECT_EQ(Utils::XOROperator(u"a", u"long key"), std::u16string(1, u'a' ^ u'l'));
}

TEST(UtilsXor, IsItsOwnInverse) {
  std::mt19937 rng(99);
  for (int round = 0; round < 500; ++round) {
    // Texts may be empty, but keys have at least one unit, since an empty key throws. The fixed
    // seed gives the same 500 rounds on each run.
    std::u16string s(rng() % 50, u'\0'), k(1 + rng() % 12, u'\0');
    for (auto& c : s) c = static_cast<char16_t>(rng());
    for (auto& c : k) c = static_cast<char16_t>(rng());
    const std::u16string once = Utils::XOROperator(s, k);
    ASSERT_EQ(once.size(), s.size());
    ASSERT_EQ(Utils::XOROperator(once, k), s);
  }
}

TEST(UtilsXor, EmptyKeyIsAnError) {
  EXPECT_THROW(Utils::XOROperator(u"data", u""), std::invalid_argument);
  // The key is checked even when there is nothing to combine.
  EXPECT_THROW(Utils::XOROperator(u"", u""), std::invalid_argument);
}

// Input is hashed byte by byte, so the two-byte UTF-8 character counts as two. A 55-byte text with
// its 0x80 byte and 8-byte length fills one 64-byte block exactly, while 56 bytes need a second;
// 119 and 120 do the same one block later.
TEST(UtilsNonce, Sha256OfUtf8TextAsLowercaseHex) {
  struct {
    std::string text;
    const char* digest;
  } const cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"\xC3\xA9", "4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      // Lengths either side of where the padding spills into a second block.
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
      {std::string(120, 'a'), "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utils::GenerateSHA256NonceFromRawNonce(c.text), c.digest);
    EXPECT_EQ(Crypto::Sha256Hex(c.text), c.digest);
  }
}

TEST(UtilsNonce, AlphabetHas64DistinctCharactersWithoutCapitalW) {
  const std::string_view a = Utils::NonceAlphabet;
  EXPECT_EQ(a.size(), 64u);
  EXPECT_EQ(std::set<char>(a.begin(), a.end()).size(), 64u);
  EXPECT_EQ(a.find('W'), std::string_view::npos);
  // With W left out, X follows V at index 32, and Y is index 33.
  EXPECT_EQ(a.substr(30, 6), "UVXYZa");
}

TEST(UtilsNonce, RandomStringHasTheLengthAndOnlyAlphabetCharacters) {
  // Bytes are drawn sixteen at a time, so 15, 16 and 17 lie around the end of the first draw.
  for (int length : {1, 15, 16, 17, 32, 200}) {
    const std::string s = Utils::GenerateRandomString(length);
    ASSERT_EQ(s.size(), static_cast<std::size_t>(length));
    for (char c : s) ASSERT_NE(Utils::NonceAlphabet.find(c), std::string_view::npos) << c;
  }
  // Every character is reachable: 12800 draws miss one with negligible odds.
  const std::string many = Utils::GenerateRandomString(64 * 200);
  EXPECT_EQ(std::set<char>(many.begin(), many.end()).size(), 64u);
  EXPECT_NE(Utils::GenerateRandomString(32), Utils::GenerateRandomString(32));
}

TEST(UtilsNonce, NonPositiveLengthFailsWithItsMessage) {
  for (int length : {0, -1, INT_MIN}) {
    try {
      Utils::GenerateRandomString(length);
      // Reached only when nothing was thrown. It records a failure without leaving the loop, so
      // the remaining lengths are still tried.
      ADD_FAILURE() << "no error for " << length;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Expected nonce to have positive length");
    }
  }
}

// A scripted byte source shows how draws are consumed.
TEST(UtilsNonce, DrawsSixteenBytesAndSkipsThoseOf64AndAbove) {
  std::vector<std::vector<std::uint8_t>> draws = {
      {0, 64, 63, 255, 10, 128, 35, 200, 36, 99, 70, 1, 2, 3, 4, 5},
      {6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22},
  };
  std::vector<std::size_t> asked;
  std::size_t next = 0;
  auto source = [&](std::size_t n) {
    asked.push_back(n);
    // at() throws on a third request, so drawing more than the two scripted blocks fails the test.
    return draws.at(next++);
  };
  const std::string s = Utils::GenerateRandomString(14, source);
  // From the first draw: 0 63 10 35 36 1 2 3 4 5 (ten kept), then 6 7 8 9.
  EXPECT_EQ(s, "0_Aab123456789");
  // The second draw asks for a full sixteen bytes although only four characters are missing; the
  // bytes left over are not used.
  EXPECT_EQ(asked, (std::vector<std::size_t>{16, 16}));
}

TEST(UtilsNonce, DrawOfOnlyRejectedBytesDrawsAgain) {
  int calls = 0;
  auto source = [&](std::size_t n) {
    ++calls;
    // Two draws of 0xFF yield no character at all, then a block of 33s gives Y for each place.
    return calls < 3 ? std::vector<std::uint8_t>(n, 0xFF) : std::vector<std::uint8_t>(n, 33);
  };
  EXPECT_EQ(Utils::GenerateRandomString(3, source), "YYY");
  EXPECT_EQ(calls, 3);
}

TEST(Crypto, SecureRandomBytesHaveTheRequestedSize) {
  EXPECT_TRUE(Crypto::SecureRandomBytes(0).empty());
  const auto a = Crypto::SecureRandomBytes(1000), b = Crypto::SecureRandomBytes(1000);
  EXPECT_EQ(a.size(), 1000u);
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace hotel
