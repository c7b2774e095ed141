/*
 * Tests the simulator's input from two sides: the parsers called directly, and the built binary
 * run through a shell. ParseSimOptions and ParseScript give an empty result and fill the error
 * string when they refuse something, so the refusal tables check both. Mistakes that need a loaded
 * level, such as a tap on an unknown object, are tested through the binary's exit status and its
 * error output. The last tests compare the simulator's options with those of the windowed game,
 * which share the bot names but not the whole set.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "app/common/Bot.h"
#include "app/common/GameOptions.h"
#include "app/common/SimOptions.h"
#include "app/common/SimScript.h"
#include "support/RunCommand.h"

namespace hotel::app {
namespace {

TEST(SimArguments, AcceptsTheDocumentedOptions) {
  std::string error;
  auto o = ParseSimOptions({"--level", "2_7", "--seed", "42", "--fps", "30", "--bot", "expert", "--runs", "20",
                            "--data", "/tmp/d", "--trace", "t.jsonl"},
                           &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->chapter, 2);
  EXPECT_EQ(o->level, 7);
  EXPECT_EQ(o->seed, 42u);
  EXPECT_EQ(o->fps, 30);
  EXPECT_EQ(o->bot, "expert");
  EXPECT_EQ(o->runs, 20);
}

TEST(SimArguments, RefusesBadArgumentsWithAReason) {
  // Besides bad values the table holds options that are fine alone but not together: a bot with a
  // script, and --frames with a campaign. The empty command line is refused as well, because the
  // simulator needs a level or a campaign, whereas the windowed game accepts it.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--level"},
      {"--level", "1"},
      {"--level", "0_1"},
      {"--level", "a_b"},
      {"--level", "1_1", "--seed", "-3"},
      {"--level", "1_1", "--fps", "0"},
      {"--level", "1_1", "--bot", "genius"},
      {"--level", "1_1", "--runs", "0"},
      {"--level", "1_1", "--colour", "red"},
      {"--level", "1_1", "stray"},
      {"--level", "1_1", "--bot", "expert", "--script", "s.json"},
      {"--level", "1_1", "--save-generation", "5"},
      {"--level", "1_1", "--frames", "-1"},
      {"--level", "1_1", "--frames", "x"},
      {"--campaign", "--bot", "expert", "--frames", "3"},
  };
  for (const auto& args : cases) {
    std::string error;
    EXPECT_FALSE(ParseSimOptions(args, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(SimScript, ParsesTapsInTimeOrderThenPresses) {
  std::string error;
  // The entries are written out of order on purpose. The taps must come out by time, 3.5 before 4,
  // and the press, which has no time, after them although it is written first.
  auto s = ParseScript(R"([
    {"onScreen": "SecondChanceState", "press": "Canvas/SecondChanceState/GemButton"},
    {"at": 4, "tap": "CheckInLine"},
    {"at": 3.5, "tap": 1201}
  ])",
                       &error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->size(), 3u);
  // A tap holds either an object id or an object name. std::get throws if the other kind is
  // stored, so this also checks that the number stayed a number.
  EXPECT_EQ(std::get<int>((*s)[0].tap), 1201);
  EXPECT_EQ(std::get<std::string>((*s)[1].tap), "CheckInLine");
  EXPECT_TRUE((*s)[2].isPress());
}

TEST(SimScript, RefusesMalformedScriptsNamingTheEntry) {
  // An entry is either a tap with "at" and "tap" or a press with "onScreen" and "press", and half
  // of either pair is refused. The other cases are text that is not JSON, a top level that is no
  // array, an entry that is no object, a negative time, and taps that are 0, empty or of the wrong
  // type.
  const char* cases[] = {
      "",
      "{}",
      "[1]",
      R"([{"tap": 3}])",
      R"([{"at": -1, "tap": 3}])",
      R"([{"at": 1}])",
      R"([{"at": 1, "tap": 0}])",
      R"([{"at": 1, "tap": ""}])",
      R"([{"at": 1, "tap": [1]}])",
      R"([{"onScreen": "X"}])",
      R"([{"press": "Y"}])",
  };
  for (const char* text : cases) {
    std::string error;
    EXPECT_FALSE(ParseScript(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(SimScript, AScriptFileThatCannotBeReadSaysWhy) {
  std::string error;
  EXPECT_FALSE(ReadScriptFile("/nonexistent/taps.json", &error));
  EXPECT_NE(error.find("/nonexistent/taps.json"), std::string::npos) << error;
  EXPECT_NE(error.find("no such file"), std::string::npos) << error;
  // A directory exists, so it must be told apart from a missing file by its kind.
  EXPECT_FALSE(ReadScriptFile("/tmp", &error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  // /dev/zero never reaches an end, so a reader that did not check the kind of file first would go
  // on reading without finishing.
  EXPECT_FALSE(ReadScriptFile("/dev/zero", &error)) << "a device is refused unread";
}

TEST(SimScript, APressOnAScreenTheSimulatorNeverShowsIsAnError) {
  std::string error;
  // The screen name is checked while parsing, before any level is opened, and the message must
  // repeat the name.
  EXPECT_FALSE(ParseScript(R"([{"onScreen": "NoSuchState", "press": "Next"}])", &error));
  EXPECT_NE(error.find("NoSuchState"), std::string::npos) << error;
}

// The simulator itself: script errors end the run with status 2 and say why.
TEST(SimScript, TheSimulatorExitsWithStatusTwoOnScriptErrors) {
  const std::string dir = ::testing::TempDir();
  // The folder and the file name are joined without a separator, which relies on TempDir() ending
  // in one. The file is closed before the path is returned, so the simulator finds the whole text.
  auto write = [&](const std::string& name, const std::string& text) {
    std::FILE* f = std::fopen((dir + name).c_str(), "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
    return dir + name;
  };
  // Both scripts are well formed. ParseScript has no level to look into, so the unknown id and the
  // unknown name come to light when the simulator runs them.
  const std::string unknownId = write("unknown-id.json", R"([{"at": 1, "tap": 987654}])");
  const std::string unknownName = write("unknown-name.json", R"([{"at": 1, "tap": "NoSuchObject"}])");
  struct Case {
    std::string args;
    std::string says;
  } const cases[] = {
      {"--script " + unknownId, "987654"},
      {"--script " + unknownName, "NoSuchObject"},
      {"--script " + dir + "missing.json", "no such file"},
      {"--script " + unknownId + " --bot expert", "give one of them"},
  };
  for (const auto& c : cases) {
    // The order of the redirections matters: error output is first pointed at the captured stream,
    // then standard output is thrown away. The other way round both would be lost, and here the
    // message must come from error output.
    const std::string command = std::string(HOTEL_SIM_BINARY) + " --level 1_1 " + c.args + " 2>&1 >/dev/null";
    const auto run = test::RunCommand(command);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode(), 2) << c.args << ": " << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << ": " << run.out;
  }
}

// With --frames the level stops that many frames after it opened, unfinished.
TEST(SimArguments, FramesStopsTheLevelEarlyWithTheResultSoFar) {
  std::string error;
  auto o = ParseSimOptions({"--level", "1_1", "--frames", "0"}, &error);
  ASSERT_TRUE(o) << error;
  // Zero frames is a valid request, so the value for "not given" has to be -1.
  EXPECT_EQ(o->frames, 0);
  EXPECT_EQ(ParseSimOptions({"--level", "1_1"}, &error)->frames, -1) << "to the level's end";
  for (const char* frames : {"0", "5"}) {
    const std::string command =
        std::string(HOTEL_SIM_BINARY) + " --level 1_1 --bot expert --frames " + frames + " 2>/dev/null";
    const auto run = test::RunCommand(command);
    ASSERT_TRUE(run.started);
    // Stopping early is what was asked for, so an unfinished level still exits with status 0.
    EXPECT_EQ(run.exitCode(), 0) << run.out;
    EXPECT_NE(run.out.find("\"finished\":false"), std::string::npos) << run.out;
    // The closing brace in the searched text pins the whole number, so 5 does not match 50. It
    // also requires "frames" to be the last field of its object.
    EXPECT_NE(run.out.find(std::string("\"frames\":") + frames + "}"), std::string::npos) << run.out;
  }
}

}  // namespace
}  // namespace hotel::app

namespace hotel::app {
namespace {

TEST(SimArguments, TakesBoostsAndTheCampaign) {
  std::string error;
  auto o = ParseSimOptions({"--level", "1_4", "--boost", "MoveSpeed", "--boost", "DoubleCoin"}, &error);
  ASSERT_TRUE(o) << error;
  // --boost may be repeated, and the boosts keep the order in which they were given.
  EXPECT_EQ(o->boosts, (std::vector<std::string>{"MoveSpeed", "DoubleCoin"}));
  o = ParseSimOptions({"--campaign", "--bot", "expert", "--days", "2.5", "--data", "/tmp/d"}, &error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->campaign);
  EXPECT_DOUBLE_EQ(o->days, 2.5);
  // --campaign and --level exclude each other, and a campaign needs a bot because nobody else
  // would play it.
  const std::vector<std::vector<std::string>> bad = {
      {"--campaign"},  // no bot
      {"--campaign", "--bot", "genius"},
      {"--campaign", "--bot", "expert", "--days", "0"},
      {"--campaign", "--bot", "expert", "--days", "x"},
      {"--campaign", "--bot", "expert", "--level", "1_1"},
      {"--level", "1_1", "--boost", "Magic"},  // used in play, not picked before
      {"--level", "1_1", "--boost"},
      {"--level", "1_1", "--screenshot-after", "1", "x.png"},  // the window's option
  };
  for (const auto& args : bad) {
    EXPECT_FALSE(ParseSimOptions(args, &error)) << testing::PrintToString(args);
    EXPECT_FALSE(error.empty());
  }
}

TEST(GameArguments, TakeEveryBotTheSimulatorTakesAndRefuseOthers) {
  std::string error;
  // The bot names must agree in three places: both parsers and MakeBot. A new bot belongs in this
  // list, so that a name accepted on the command line is sure to give a player.
  for (const char* bot : {"expert", "casual", "idle"}) {
    EXPECT_TRUE(ParseGameOptions({"--bot", bot}, &error)) << bot << ": " << error;
    EXPECT_TRUE(ParseSimOptions({"--level", "1_1", "--bot", bot}, &error)) << bot << ": " << error;
    EXPECT_TRUE(MakeBot(bot, 1)) << bot;
  }
  // Bot names are case-sensitive.
  EXPECT_FALSE(ParseGameOptions({"--bot", "Expert"}, &error));
  EXPECT_NE(error.find("unknown bot"), std::string::npos) << error;
  // MakeBot answers an unknown name with null, which callers can meet if they skip the parser.
  EXPECT_EQ(MakeBot("genius", 1), nullptr);
  EXPECT_FALSE(ParseGameOptions({"--runs", "3"}, &error)) << "the simulator's option";
}

}  // namespace
}  // namespace hotel::app
