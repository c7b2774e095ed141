/*
 * Tests how event records in the save become the lists of running and out-of-date events, and how
 * those records are saved and loaded. Tests place records straight into the game data and have the
 * controller rebuild its lists, either at once through RebuildLists or after a short delay through
 * ConfirmActiveEvents. RemoveEvent is delayed as well, so those tests let real time pass before
 * they read the lists again.
 */
#include "events/EventWorld.h"

namespace hotel::test {
namespace {

class EventsFramework : public EventWorld {};

TEST_F(EventsFramework, ListsSortRunningAndOutOfDateEventsOldestFirstAndLeaveDoneOnesOut) {
  Boot();
  ASSERT_NE(events(), nullptr);
  const double now = EventsController::Now();
  auto& list = data()->gameData->eventProgresses;
  // Open takes the id, the progress, the running time in hours and the opening time in seconds.
  // With one hour to run, an event opened 7200 seconds ago is over and one opened 200 seconds ago
  // is not.
  EventProgress later = EventProgress::Open(300001, 0, 1, now - 100);
  EventProgress earlier = EventProgress::Open(300002, 0, 1, now - 200);
  EventProgress done = EventProgress::Open(300003, 0, 1, now - 300);
  done.isDone = true;
  EventProgress over = EventProgress::Open(300004, 0, 1, now - 7200);
  EventProgress overEarlier = EventProgress::Open(300005, 0, 1, now - 9000);
  // In both groups the event that opened later stands first, so the expected order can come only
  // from sorting by opening time.
  list = {later, earlier, done, over, overEarlier};
  events()->ConfirmActiveEvents();
  // The rebuild waits 34 ms of real time.
  EXPECT_TRUE(events()->activeEvents.empty());
  RunReal(0.1);
  EXPECT_EQ(events()->activeEvents, (std::vector<std::int32_t>{300002, 300001}));
  EXPECT_EQ(events()->outdateEvents, (std::vector<std::int32_t>{300005, 300004}));
}

TEST_F(EventsFramework, AnEventRunsUntilTheSecondItsTimeEnds) {
  Boot();
  const double now = EventsController::Now();
  // {seconds since it opened, running}: the end itself is out of date.
  const std::vector<std::pair<double, bool>> cases = {
      {-10, true}, {0, true}, {3599, true}, {3600, false}, {1e6, false}};
  for (const auto& [age, running] : cases) {
    // The event runs for one hour, so an age of 3599 is its last second. An age of -10 is an
    // opening time still ahead, which counts as running.
    data()->gameData->eventProgresses = {EventProgress::Open(300001, 0, 1, now - age)};
    events()->RebuildLists();
    EXPECT_EQ(events()->HasTime(300001), running) << age;
    EXPECT_EQ(events()->activeEvents.size(), running ? 1u : 0u) << age;
    EXPECT_EQ(events()->outdateEvents.size(), running ? 0u : 1u) << age;
  }
  EXPECT_FALSE(events()->HasTime(300009));  // no record
}

TEST_F(EventsFramework, RemoveEventTakesEveryOccurrenceOutOfBothListsAfterADelay) {
  Boot();
  events()->activeEvents = {300001, 300002, 300001};
  events()->outdateEvents = {300001};
  events()->RemoveEvent(300001);
  // Nothing has been removed yet, so code that reads the lists right after the call still sees the
  // event.
  EXPECT_EQ(events()->activeEvents.size(), 3u);
  RunReal(0.2);
  EXPECT_EQ(events()->activeEvents, std::vector<std::int32_t>{300002});
  EXPECT_TRUE(events()->outdateEvents.empty());
}

TEST_F(EventsFramework, EventRecordsSurviveASaveAndAnOlderSaveWithoutTheirFieldsStillLoads) {
  Boot();
  data()->gameData->eventProgresses = {Record(7, 1, {1}, 2)};
  data()->SaveData();
  const GameData disk = OnDisk();
  ASSERT_EQ(disk.eventProgresses.size(), 1u);
  EXPECT_EQ(disk.eventProgresses[0].progress, 7);
  EXPECT_EQ(disk.eventProgresses[0].lifeTime, 72 * 3600);
  EXPECT_EQ(disk.eventProgresses[0].rewardProgress, std::vector<std::int32_t>{1});

  // A save written before the events had these fields: only the id.
  GameData old = disk;
  std::string json = ToJson(old);
  const std::string recordJson = ToJson(disk.eventProgresses[0]);
  // The record is found by its own serialized text; the assertion stops the test if the full save
  // writes it differently, since the replacement would then change nothing.
  const auto at = json.find(recordJson);
  ASSERT_NE(at, std::string::npos);
  json.replace(at, recordJson.size(), "{\"id\":300002}");
  // The running game goes away before its files are swapped, so the next Boot has to read the save
  // from disk.
  engine.reset();
  // That file alone, as a game from before the save kept digests left it.
  for (const auto& f : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(f.path());
  ASSERT_TRUE(SaveFile::Write(dir.path() / DataController::kFileName, json,
                              Utf16::FromUtf8(Settings::Current().saveKey), nullptr));
  Boot();
  ASSERT_EQ(data()->gameData->eventProgresses.size(), 1u);
  EXPECT_EQ(data()->gameData->eventProgresses[0].id, 300002);
  EXPECT_EQ(data()->gameData->eventProgresses[0].progress, 0);
  EXPECT_FALSE(data()->gameData->eventProgresses[0].isDone);
  std::error_code ec;
  // Fields that are missing take their defaults and do not count as damage, so no file may have
  // been set aside under such a name.
  for (const auto& f : std::filesystem::directory_iterator(dir.path(), ec))
    EXPECT_EQ(f.path().filename().string().find("damaged"), std::string::npos) << f.path();
}

TEST_F(EventsFramework, TheEventControllerStartsOnceTheSaveHasLoaded) {
  Boot();
  ASSERT_NE(reputation(), nullptr);
  EXPECT_TRUE(reputation()->isActiveAndEnabled());
  EXPECT_EQ(events()->eventControllers().size(), 1u);
  EXPECT_EQ(reputation()->unlockLevels.size(), 3u);
  EXPECT_EQ(reputation()->rewards.size(), 3u);
}

}  // namespace
}  // namespace hotel::test
