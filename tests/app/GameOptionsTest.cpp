/*
 * Checks ParseGameOptions, the command-line parser of the windowed game. It takes the arguments
 * without the program name and gives back either the filled options or an empty result with the
 * reason in the error string. The tests go through a full command line, the defaults, the bot,
 * script and profile options, and a table of lines that must be refused.
 */
#include <gtest/gtest.h>

#include "app/common/GameOptions.h"

namespace hotel::app {
namespace {

TEST(GameArguments, AcceptsTheDocumentedOptions) {
  std::string error;
  // "3_12" splits into chapter 3 and level 12, and --screenshot-after takes two values, the time
  // and then the file.
  auto o = ParseGameOptions({"--level", "3_12", "--seed", "9", "--data", "/tmp/d", "--assets", "a",
                             "--screenshot-after", "1.5", "out.png", "--quit-after", "20"},
                            &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->chapter, 3);
  EXPECT_EQ(o->level, 12);
  EXPECT_EQ(o->seed, 9u);
  EXPECT_EQ(o->data, "/tmp/d");
  EXPECT_EQ(o->assets, "a");
  EXPECT_DOUBLE_EQ(o->screenshotAfter, 1.5);
  EXPECT_EQ(o->screenshotFile, "out.png");
  EXPECT_DOUBLE_EQ(o->quitAfter, 20);
}

TEST(GameArguments, NothingGivenIsTheGamesOwnStart) {
  std::string error;
  auto o = ParseGameOptions({}, &error);
  ASSERT_TRUE(o) << error;
  // Chapter 0 stands for no level given. That stays unambiguous because the parser refuses "0_2"
  // when it is typed.
  EXPECT_EQ(o->chapter, 0);
  EXPECT_TRUE(o->screenshotFile.empty());
  // Zero likewise means the option was absent, since "--quit-after 0" is refused.
  EXPECT_EQ(o->quitAfter, 0);
  EXPECT_TRUE(ParseGameOptions({"--help"}, &error)->help);
}

TEST(GameArguments, TakesABotAScriptAndTheProfileFlag) {
  std::string error;
  auto o = ParseGameOptions({"--profile", "--bot", "expert", "--level", "1_3"}, &error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->profile);
  EXPECT_EQ(o->bot, "expert");
  EXPECT_EQ(o->level, 3);
  o = ParseGameOptions({"--script", "taps.json"}, &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->script, "taps.json");
}

TEST(GameArguments, RefusesBadArgumentsWithAReason) {
  // The time cases fail for different reasons: "soon" is no number, "-1" is out of range, and
  // "nan" and "inf" are texts that the standard C number parsing accepts, so they need a check of
  // their own. --quit-after has a limit at both ends: 0 and 1e9 are both refused.
  const std::vector<std::vector<std::string>> cases = {
      {"--level", "1"},
      {"--level", "0_2"},
      {"--seed", "-1"},
      {"--screenshot-after", "1.5"},  // no file
      {"--screenshot-after", "1.5", ""},
      {"--screenshot-after", "soon", "x.png"},
      {"--screenshot-after", "-1", "x.png"},
      {"--screenshot-after", "nan", "x.png"},
      {"--screenshot-after", "inf", "x.png"},
      {"--quit-after", "0"},
      {"--quit-after", "1e9"},
      {"--bot", "genius"},
      {"--script"},
      {"stray"},
      {"--data"},
  };
  for (const auto& args : cases) {
    std::string error;
    EXPECT_FALSE(ParseGameOptions(args, &error)) << testing::PrintToString(args);
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  // The unknown option stands last with nothing after it, so the name must be checked before the
  // parser looks for a value.
  ParseGameOptions({"--colour"}, &error);
  EXPECT_NE(error.find("unknown option"), std::string::npos) << error;  // not "needs a value"
}

}  // namespace
}  // namespace hotel::app
