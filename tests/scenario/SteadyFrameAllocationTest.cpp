// A steady frame allocates nothing on the heap: busy levels of each hotel played by the
// expert bot, counting the game's allocations frame by frame (the bot's own work and
// taps are left out of the count; what the game does afterwards is counted). A frame
// in which something happens in the game (an object built or freed, a routine started,
// a command made for a character, a message on the bus) is an event, which may
// allocate; every other frame is steady.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/common/Bot.h"
#include "app/common/LevelRunner.h"
#include "core/MessageManager.h"
#include "gameplay/Command.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "support/AllocationCounter.h"
#include "tutorials/TutorialEvents.h"

namespace hotel::app {
namespace {

using test::AllocationCounter;

// Plays through the bot and notes the allocations of each frame between two of its turns.
class CountingPlayer : public Player {
 public:
  explicit CountingPlayer(std::unique_ptr<Player> bot, std::size_t frames) : bot_(std::move(bot)) {
    perFrame.reserve(frames);
    steady.reserve(frames);
    AllocationCounter::Start();
  }
  ~CountingPlayer() override { AllocationCounter::Stop(); }

  void OnFrame(LevelRunner& runner) override {
    const Marks now = Take(runner);
    if (counting_ && perFrame.size() < perFrame.capacity()) {
      perFrame.push_back(now.allocations - mark_.allocations);
      steady.push_back(now.made == mark_.made && now.freed == mark_.freed && now.started == mark_.started &&
                       now.commands == mark_.commands && now.messages == mark_.messages);
      // With the allocation trace on, frames are marked between the stacks.
      if (trace_) std::fprintf(stderr, "==== frame %zu %s\n", perFrame.size() - 1, steady.back() ? "steady" : "event");
    }
    AllocationCounter::Pause();
    bot_->OnFrame(runner);
    AllocationCounter::Resume();
    counting_ = true;
    mark_ = Take(runner);
  }
  bool AnswerSecondChance(LevelRunner& runner) override { return bot_->AnswerSecondChance(runner); }

  std::vector<std::uint64_t> perFrame;  // allocations of the n-th frame of play
  std::vector<bool> steady;             // whether that frame was a steady one

 private:
  struct Marks {
    std::uint64_t allocations, made, freed, started, commands, messages;
  };
  Marks Take(LevelRunner& runner) const {
    return {AllocationCounter::Count(),    GameObject::MadeCount(), GameObject::FreedCount(),
            RoutineScheduler::MadeCount(), Command::MadeCount(),    messages};
  }

 public:
  std::uint64_t messages = 0;  // heard on the bus

 private:
  std::unique_ptr<Player> bot_;
  bool counting_ = false;
  Marks mark_{};
  const bool trace_ = std::getenv("HOTEL_ALLOC_TRACE") != nullptr;
};

struct BusyLevel {
  int chapter, level;
  std::size_t from, to;  // the steady window, in frames of play
};

class SteadyFrames : public ::testing::TestWithParam<BusyLevel> {};

TEST_P(SteadyFrames, AllocateNothing) {
  if (!AllocationCounter::Available()) GTEST_SKIP() << "the allocation hook is off in sanitizer builds";
  const BusyLevel& c = GetParam();
  auto sink = Log::SetSink([](LogLevel, std::string_view) {});
  SimOptions o;
  o.chapter = c.chapter;
  o.level = c.level;
  o.seed = 1;
  LevelRunner runner(o);
  std::string error;
  ASSERT_TRUE(runner.Setup(&error)) << error;
  CompleteAllTutorialEvents();  // a player past the tutorials: their dialogs would cover the level
  CountingPlayer player(MakeBot("expert", 1), 40000);
  MessageManager::observer = [&player](const Message&) { ++player.messages; };
  runner.Play(&player);
  MessageManager::observer = nullptr;
  Log::SetSink(sink);

  ASSERT_GE(player.perFrame.size(), c.to) << "the level ended before the window";
  std::uint64_t total = 0;
  std::size_t steadyFrames = 0;
  std::ostringstream where;
  for (std::size_t f = c.from; f < c.to; ++f) {
    if (!player.steady[f]) continue;
    ++steadyFrames;
    if (player.perFrame[f] == 0) continue;
    total += player.perFrame[f];
    where << " frame " << f << ": " << player.perFrame[f];
  }
  if (std::getenv("HOTEL_ALLOC_FRAMES"))
    for (std::size_t f = c.from; f < c.to; ++f)
      if (player.perFrame[f])
        std::printf("%zu %llu %s\n", f, static_cast<unsigned long long>(player.perFrame[f]),
                    player.steady[f] ? "steady" : "event");
  // Most frames of a busy level are steady; a window of events only would prove nothing.
  EXPECT_GT(steadyFrames, (c.to - c.from) / 2);
  EXPECT_EQ(total, 0u) << "allocations in steady frames:" << where.str();
}

INSTANTIATE_TEST_SUITE_P(EachHotel, SteadyFrames,
                         ::testing::Values(BusyLevel{1, 20, 3000, 9000}, BusyLevel{2, 20, 3000, 9000},
                                           BusyLevel{3, 20, 3000, 9000}),
                         [](const auto& info) {
                           return "Hotel" + std::to_string(info.param.chapter) + "Level" +
                                  std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace hotel::app
