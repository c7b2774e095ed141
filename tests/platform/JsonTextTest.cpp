/*
 * Checks the game's JSON parser against the JSON library's own parser, which decides both whether
 * a text is valid and what it means. One comparison helper is run over a table of tricky texts and
 * over the JSON files in the asset folder. A last test covers what differs from the library: a
 * limit on nesting depth and the reason given when a text is refused.
 */
#include "platform/JsonText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/RecordJson.h"

namespace hotel {
namespace {

using namespace std::string_literals;

// The library's own parser is the reference: the same texts accepted, the same values
// with the same number kinds.
void ExpectSameAsLibrary(const std::string& text) {
  // With exceptions turned off, the library reports a bad text as a discarded value, which is
  // compared with the parser's return value below.
  const Json expected = Json::parse(text.begin(), text.end(), nullptr, false);
  Json got;
  bool tooDeep = false;
  // The limit of 1000 is well above what the table nests, so depth must not be the reason for a
  // refusal here.
  const bool ok = ParseJsonText(text, got, 1000, &tooDeep);
  EXPECT_EQ(ok, !expected.is_discarded()) << testing::PrintToString(text);
  EXPECT_FALSE(tooDeep);
  // A refused text must also leave the output discarded, so a caller that misses the return value
  // does not get half a document.
  if (!ok || expected.is_discarded()) {
    EXPECT_TRUE(got.is_discarded()) << testing::PrintToString(text);
    return;
  }
  EXPECT_EQ(got, expected) << testing::PrintToString(text);
  // Equality treats 1 and 1.0 alike; the kinds of numbers must match as well.
  EXPECT_EQ(got.dump(), expected.dump()) << testing::PrintToString(text);
  // Walks both documents in step and compares the type of each node. It is a std::function so that
  // it can call itself, and it returns nothing because ASSERT_EQ needs a void function; a failed
  // assert leaves only the current call.
  std::function<void(const Json&, const Json&)> kinds = [&](const Json& a, const Json& b) {
    ASSERT_EQ(a.type(), b.type()) << testing::PrintToString(text);
    if (a.is_structured())
      for (auto ia = a.begin(), ib = b.begin(); ia != a.end() && ib != b.end(); ++ia, ++ib) kinds(*ia, *ib);
  };
  kinds(got, expected);
}

TEST(JsonText, ParsesAsTheLibraryDoes) {
  // The group notes in the table are for the reader only, since the library decides what is
  // accepted. Texts with the s suffix keep their embedded zero bytes, which a plain literal would
  // cut off at the first one.
  const std::string cases[] = {
      // values
      "0",
      "-0",
      "1",
      "-1",
      "18446744073709551615",
      "18446744073709551616",
      "-9223372036854775808",
      "-9223372036854775809",
      "123456789012345678901234567890",
      "0.1",
      "-0.0",
      "1e5",
      "1E+5",
      "1e-5",
      "2.5e-320",
      "1e-400",
      "1e400",
      "-1e400",
      "1.7976931348623157e308",
      "3.141592653589793238462643383279",
      "true",
      "false",
      "null",
      R"("")",
      R"("a b")",
      R"("\"\\\/\b\f\n\r\t")",
      R"("\u00e9\u20AC\ud83d\ude00")",
      "\"\xC3\xA9\"",
      "\"\xE2\x82\xAC\"",
      "\"\xF0\x9F\x98\x80\"",
      "\"\x7F\"",
      R"("\u0000")",
      // containers
      "[]",
      "{}",
      " [ 1 , 2 ,3 ] ",
      R"({"b":1,"a":[true,{"c":null}],"":""})",
      R"({"a":1,"a":2})",
      R"({"a":[1],"a":{"b":2}})",
      R"({"z":1,"y":2,"x":3})",
      "[[[[]]],{}]",
      "\xEF\xBB\xBF{}",
      "{}\0trailing"s,
      " \t\r\n[1]\n",
      // refused
      "",
      " ",
      "\0"s,
      "[",
      "]",
      "{",
      "[1,]",
      "[,1]",
      R"({"a":1,})",
      R"({"a" 1})",
      R"({a:1})",
      R"({"a":})",
      "[1 2]",
      "01",
      "-",
      "-a",
      "1.",
      ".5",
      "1e",
      "1e+",
      "+1",
      "0x10",
      "NaN",
      "Infinity",
      "tru",
      "nul",
      "falsey",
      "[true x]",
      "\"abc",
      R"("\x")",
      R"("\u12")",
      R"("\u12g4")",
      R"("\ud800")",
      R"("\ud800\u0041")",
      R"("\udc00")",
      "\"\x01\"",
      "\"\n\"",
      "\"\xC0\x80\"",
      "\"\xC3\"",
      "\"\xE0\x80\x80\"",
      "\"\xED\xA0\x80\"",
      "\"\xF4\x90\x80\x80\"",
      "\"\xF5\x80\x80\x80\"",
      "\"\x80\"",
      "\xEF\xBB{}",
      "\xEF{}",
      "[1]\0"s + "]",
      "[1\0]"s,
      "{} {}",
      "// note\n{}",
      "[1]]",
      "{\"a\":1}}",
  };
  for (const auto& text : cases) ExpectSameAsLibrary(text);
}

TEST(JsonText, ParsesEveryShippedFileAsTheLibraryDoes) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(HOTEL_SOURCE_ASSETS)) {
    if (entry.path().extension() != ".json") continue;
    // Binary mode passes the bytes on unchanged, line ends included.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    SCOPED_TRACE(entry.path().string());
    ExpectSameAsLibrary(buffer.str());
    ++files;
  }
  // Without this count, a wrong or empty asset path would let the test pass having compared
  // nothing.
  EXPECT_GT(files, 100);
}

TEST(JsonText, RefusesNestingDeeperThanItsBound) {
  // With a limit of 3, three open brackets pass and a fourth is too deep. Objects count as well as
  // arrays, so an array inside an object inside two arrays is refused. In the last text the stray
  // x comes before the limit is reached, so the fault reported is not depth.
  struct {
    std::string text;
    bool ok;
    bool tooDeep;
  } const cases[] = {
      {std::string(3, '[') + std::string(3, ']'), true, false},
      {std::string(4, '[') + std::string(4, ']'), false, true},
      {"[[{\"a\":[]}]]", false, true},
      {"[[{}]]", true, false},
      {std::string(4, '[') + "x", false, true},
      {"[[x" + std::string(4, '['), false, false},
  };
  for (const auto& c : cases) {
    Json doc;
    bool tooDeep = false;
    EXPECT_EQ(ParseJsonText(c.text, doc, 3, &tooDeep), c.ok) << c.text;
    EXPECT_EQ(tooDeep, c.tooDeep) << c.text;
  }
  // The bounded parse says why, whichever fault it met first.
  std::string why;
  EXPECT_TRUE(ParseJsonBounded("[1," + std::string(kMaxJsonDepth + 1, '['), &why).is_discarded());
  EXPECT_NE(why.find("nests deeper"), std::string::npos) << why;
  EXPECT_TRUE(ParseJsonBounded("[1,,]", &why).is_discarded());
  EXPECT_EQ(why, "not valid JSON");
  // Nesting exactly at the limit is still accepted, and writing it out gives back one opening and
  // one closing bracket for each level.
  EXPECT_EQ(ParseJsonBounded(std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']')).dump().size(),
            2u * kMaxJsonDepth);
}

}  // namespace
}  // namespace hotel
