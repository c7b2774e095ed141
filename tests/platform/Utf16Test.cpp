#include "platform/Utf16.h"

#include <gtest/gtest.h>

#include <random>

namespace hotel {
namespace {

struct Pair {
  std::string utf8;
  std::u16string utf16;
};

TEST(Utf16, KnownSequencesConvertBothWays) {
  const Pair cases[] = {
      {"", u""},
      {"{\"a\":1}", u"{\"a\":1}"},
      {std::string("\0x", 2), std::u16string(u"\0x", 2)},
      {"\xC3\xA9", u"\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xEF\xBF\xBF", u"\uFFFF"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      // Lone surrogates keep their three-byte form.
      {"\xED\xA0\x80", std::u16string(1, char16_t(0xD800))},
      {"\xED\xBF\xBF", std::u16string(1, char16_t(0xDFFF))},
      {"a\xED\xA0\x80z", std::u16string{u'a', char16_t(0xD800), u'z'}},
      // A low before a high is not a pair.
      {"\xED\xB0\x80\xED\xA0\x80", std::u16string{char16_t(0xDC00), char16_t(0xD800)}},
      // A high followed by a real pair.
      {"\xED\xA0\x80\xF0\x9F\x98\x80", std::u16string{char16_t(0xD800), char16_t(0xD83D), char16_t(0xDE00)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.utf8));
    EXPECT_EQ(Utf16::ToUtf8(c.utf16), c.utf8);
    EXPECT_EQ(Utf16::FromUtf8(c.utf8), c.utf16);
  }
}

TEST(Utf16, IllFormedUtf8BecomesReplacementCharacters) {
  const std::u16string r(1, char16_t(0xFFFD));
  const Pair cases[] = {
      {"\x80", r},
      {"\xBF"
       "a",
       r + u"a"},
      {"\xC0\xAF", r + r},  // overlong '/'
      {"\xC1\xBF", r + r},
      {"\xE0\x80\x80", r + r + r},  // overlong
      {"\xF0\x80\x80\x80", r + r + r + r},
      {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
      {"\xF5\x80", r + r},
      {"\xFF", r},
      {"\xE2\x82", r},  // truncated at the end
      {"\xE2\x82"
       "A",
       r + u"A"},  // truncated by an ASCII byte, which survives
      {"\xF0\x9F\x98"
       "A",
       r + u"A"},
      {"\xC3"
       "\xC3\xA9",
       r + u"\u00E9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.utf8));
    EXPECT_EQ(Utf16::FromUtf8(c.utf8), c.utf16);
  }
}

// Any 16-bit units survive, with surrogates over-represented to hit every pairing.
TEST(Utf16, AnyCodeUnitSequenceRoundTripsExactly) {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> kind(0, 5);
  std::uniform_int_distribution<int> unit(0, 0xFFFF);
  std::uniform_int_distribution<int> high(0xD800, 0xDBFF);
  std::uniform_int_distribution<int> low(0xDC00, 0xDFFF);
  std::uniform_int_distribution<int> length(0, 40);
  for (int round = 0; round < 3000; ++round) {
    std::u16string s;
    const int n = length(rng);
    for (int i = 0; i < n; ++i) {
      const int k = kind(rng);
      s.push_back(static_cast<char16_t>(k == 0 ? high(rng) : k == 1 ? low(rng) : k == 2 ? rng() % 0x80 : unit(rng)));
    }
    ASSERT_EQ(Utf16::FromUtf8(Utf16::ToUtf8(s)), s) << round;
  }
}

// Decoding arbitrary bytes gives units whose own encoding is stable.
TEST(Utf16, DecodingArbitraryBytesIsStable) {
  std::mt19937 rng(777);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes(rng() % 32, '\0');
    for (char& b : bytes) b = static_cast<char>(rng() & 0xFF);
    const std::u16string once = Utf16::FromUtf8(bytes);
    ASSERT_EQ(Utf16::FromUtf8(Utf16::ToUtf8(once)), once) << round;
    ASSERT_LE(once.size(), bytes.size());
  }
}

}  // namespace
}  // namespace hotel
