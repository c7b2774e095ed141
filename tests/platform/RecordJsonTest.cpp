/*
 * Checks that records which list their fields with HOTEL_FIELDS turn into JSON and back. FromJson
 * fills a record that already exists, so a field that is absent or unreadable keeps the value it
 * had. Its result tells only whether the text was a usable JSON object; trouble with single fields
 * shows in the JsonReadReport. Depth is measured before the text is parsed.
 */
#include <gtest/gtest.h>

#include "platform/RecordJson.h"

namespace hotel::test {
namespace {

// Enums travel as their number: A is written as 1.
enum class Kind : int { A = 1, B = 2000000 };

struct Inner {
  int id = 0;
  double stamp = 0;
  HOTEL_FIELDS(id, stamp)
};

struct Base {
  int hotelId = 0;
  std::string name;
  HOTEL_FIELDS(hotelId, name)
};

struct Outer : Base {
  int level = 1;
  float speed = 0.1f;
  bool flag = true;
  Kind kind = Kind::A;
  std::vector<int> prices{0, 0, 0};
  std::vector<Inner> items;
  // The fields of Base come first in the output, then these in the order listed here.
  HOTEL_FIELDS_WITH_BASE(Base, level, speed, flag, kind, prices, items)
};

TEST(RecordJson, WritesEveryFieldInDeclarationOrderCompactly) {
  Outer o;
  o.name = "Sunny";
  o.items = {{7, 1.5}};
  EXPECT_EQ(ToJson(o), R"({"hotelId":0,"name":"Sunny","level":1,"speed":0.1,"flag":true,"kind":1,)"
                       R"("prices":[0,0,0],"items":[{"id":7,"stamp":1.5}]})");
}

TEST(RecordJson, RoundTripsAndKeepsDefaultsForMissingFields) {
  Outer o;
  o.hotelId = 3;
  o.kind = Kind::B;
  o.items = {{1, 7.94e8}, {2, -0.25}};
  Outer back;
  ASSERT_TRUE(FromJson(ToJson(o), back));
  EXPECT_EQ(ToJson(back), ToJson(o));

  Outer partial;
  ASSERT_TRUE(FromJson(R"({"level":4,"unknown":{"deep":[1,2]}})", partial));
  EXPECT_EQ(partial.level, 4);
  EXPECT_EQ(partial.prices, (std::vector<int>{0, 0, 0})) << "missing field keeps its default";
  EXPECT_TRUE(partial.flag);
}

TEST(RecordJson, GarbageNeverCrashesAndMismatchedFieldsKeepTheirValue) {
  struct Case {
    const char* text;
    bool ok;
  };
  // The first four are no complete JSON object and fail. The others parse, so the read succeeds
  // and only the mismatched field is passed over: 1e40 and 2.5 are no int, so level stays 1.
  const Case cases[] = {
      {"", false},
      {"{", false},
      {"[1,2]", false},
      {"null", false},
      {R"({"level":"four"})", true},
      {R"({"level":1e40})", true},
      {R"({"level":2.5})", true},
      {R"({"prices":{"a":1}})", true},
      {R"({"items":[1,"x",{"id":"y"}]})", true},
      {R"({"name":123,"flag":"yes"})", true},
  };
  for (const auto& c : cases) {
    Outer o;
    std::string error;
    EXPECT_EQ(FromJson(c.text, o, &error), c.ok) << c.text;
    EXPECT_EQ(o.level, 1) << c.text;
    EXPECT_EQ(o.prices.size(), 3u) << c.text;
    EXPECT_TRUE(o.flag) << c.text;
  }
  Outer o;
  FromJson(R"({"items":[1,"x",{"id":"y","stamp":2}]})", o);
  // An array is taken element by element: 1 and "x" each become a default Inner, so positions
  // don't shift.
  ASSERT_EQ(o.items.size(), 3u) << "bad elements read as defaults, good parts kept";
  EXPECT_EQ(o.items[2].stamp, 2);
  EXPECT_EQ(o.items[2].id, 0);
}

TEST(RecordJson, TheReportListsUnreadableAndMissingFieldsByPath) {
  Outer o;
  JsonReadReport report;
  // Holds one fault of each sort: 1e300 is too large for a float, "idd" leaves items[2] without
  // its id, and the unknown "extra" is not reported.
  ASSERT_TRUE(FromJson(R"({"hotelId":"three","name":"A","level":2,"speed":1e300,"flag":true,"kind":1,)"
                       R"("prices":[1,"x",3],"items":[{"id":1,"stamp":2},{"id":2},{"idd":3,"stamp":4}],"extra":1})",
                       o, nullptr, nullptr, &report));
  EXPECT_EQ(report.failed, (std::vector<std::string>{"hotelId", "speed", "prices[1]"}));
  EXPECT_EQ(report.missing, (std::vector<std::string>{"items[1].stamp", "items[2].id"}));
  EXPECT_EQ(o.hotelId, 0) << "an unreadable value keeps the default";
  EXPECT_EQ(o.prices, (std::vector<int>{1, 0, 3}));
  EXPECT_FALSE(report.clean());
  // The limit counts names in each list: three unreadable fields give two names and "1 more", two
  // missing ones are named in full.
  EXPECT_EQ(report.Summary(2), "unreadable hotelId, speed and 1 more; missing items[1].stamp, items[2].id");

  JsonReadReport whole;
  ASSERT_TRUE(FromJson(ToJson(Outer{}), o, nullptr, nullptr, &whole));
  EXPECT_TRUE(whole.clean()) << whole.Summary();
}

TEST(RecordJson, NestingIsBoundedBeforeParsing) {
  // Deep enough to exhaust the stack of a parser that recurses, hence the check up front.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  Outer o;
  std::string error;
  EXPECT_FALSE(FromJson(deep, o, &error));
  EXPECT_NE(error.find("nests deeper"), std::string::npos) << error;
  // Brackets inside strings do not count.
  EXPECT_EQ(JsonNestingDepth(R"({"name":"[[[[{{{{\"[[","items":[[]]})"), 3);
  // Exactly at the limit is accepted; one more pair of brackets is refused.
  const std::string fine = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
  EXPECT_FALSE(ParseJsonBounded(fine).is_discarded());
  EXPECT_TRUE(ParseJsonBounded("[" + fine + "]").is_discarded());
}

}  // namespace
}  // namespace hotel::test
