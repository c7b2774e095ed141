// The local notification schedule: the times of every id from a fixed clock, one
// pending notification per id, the energy notice following the hearts, and the desktop
// form's schedule file (due ones shown once at the next start, cancelled ones never).
#include <gtest/gtest.h>

#include "data/DataTest.h"
#include "data/Utils.h"
#include "platform/Analytics.h"
#include "services/PushNotificationController.h"
#include "support/TempDir.h"
#include "support/World.h"

namespace hotel::test {
namespace {

// Helpers shared by the tests: one adds the controller to a world, one looks up a pending
// notification, one builds local times in March 2024.
class Notifications : public DataTest {
 protected:
  // Expects a booted world and runs two frames before handing the controller over.
  static PushNotificationController* AddPush(World& w) {
    auto* p = w.scene->CreateObject("Notifications")->AddComponent<PushNotificationController>();
    w.Frames(2);
    return p;
  }
  // Returns a pointer into the controller's own list, so look it up again after any call that
  // changes the schedule.
  static const PushNotificationController::Pending* Find(const PushNotificationController& p, int id) {
    for (const auto& n : p.PendingNotifications())
      if (n.id == id) return &n;
    return nullptr;
  }
  static DateTime Local(int day, int hour, int minute = 0) {
    return {2024, 3, day, hour, minute, 0, 0, DateTimeKind::Local};
  }
};

TEST_F(Notifications, TheDailyRemindersFollowTheLocalHourAndAreNeverPendingTwice) {
  // Each reminder goes to today if its hour is still ahead and to tomorrow otherwise, with the
  // exact hour counting as passed: at 7:59 the 8 o'clock one is on the 10th, at 8:00 on the 11th.
  // The first daily one comes a day after the next 19 o'clock reminder.
  struct Case {
    int hour, minute;
    int day8, day12, day19, firstDaily;  // local day of March 2024
  };
  // Now is on March 10.
  const Case cases[] = {
      {7, 59, 10, 10, 10, 11},  {8, 0, 11, 10, 10, 11},  {11, 59, 11, 10, 10, 11},
      {18, 30, 11, 11, 10, 11}, {19, 0, 11, 11, 11, 12}, {19, 30, 11, 11, 11, 12},
  };
  // The fixed clock is given in UTC with its offset, so the local time is moved back by 7200 s:
  // 7:59 local is 5:59 UTC. Each row gets its own world and so starts with an empty schedule.
  for (const auto& c : cases) {
    World w{FixtureTables::Standard()};
    w.Boot();
    // A local clock 2 hours ahead of UTC.
    WallClock::SetFixed(DateTime{2024, 3, 10, c.hour, c.minute, 0}.AddSeconds(-7200), 7200);
    auto* push = AddPush(w);
    push->InitLocalPush();
    push->InitLocalPush();  // the next start schedules them again
    SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
    // Ids 3 to 7, one each; scheduling twice without replacing would give ten.
    ASSERT_EQ(push->PendingNotifications().size(), 5u);
    struct Expect {
      int id;
      const char* data;
      const char* channel;
      DateTime when;
    };
    const auto* six = Find(*push, 6);
    const auto* seven = Find(*push, 7);
    ASSERT_TRUE(six && seven);
    // Which of 6 and 7 comes first is left open; the test reads their order and then requires the
    // earlier one on `firstDaily` and the other a day later.
    const bool sevenFirst = seven->deliveryTime.SecondsSince2000() < six->deliveryTime.SecondsSince2000();
    const int first = sevenFirst ? 7 : 6, second = sevenFirst ? 6 : 7;
    const Expect expected[] = {
        {3, "3_8h_push", "game_channel0", Local(c.day8, 8)},
        {4, "4_12h_push", "game_channel0", Local(c.day12, 12)},
        {5, "5_19h_push", "game_channel0", Local(c.day19, 19)},
        {first, "6_Push_daily", "reminder_channel1", Local(c.firstDaily, 19)},
        {second, "6_Push_daily", "reminder_channel1", Local(c.firstDaily + 1, 19)},
    };
    for (const auto& e : expected) {
      const auto* n = Find(*push, e.id);
      ASSERT_NE(n, nullptr) << e.id;
      EXPECT_EQ(n->data, e.data) << e.id;
      EXPECT_EQ(n->channelId, e.channel) << e.id;
      EXPECT_EQ(n->deliveryTime.SecondsSince2000(), e.when.SecondsSince2000()) << e.id;
      EXPECT_EQ(n->badgeNumber, e.id);
      EXPECT_EQ(n->title, "noti_tittle_" + std::to_string(e.id)) << "the key stands in for the text";
      // A prefix test: `rfind` from position 0 gives 0 only when the body begins with the key, and
      // whatever follows is not checked.
      EXPECT_EQ(n->body.rfind("noti_des_" + std::to_string(e.id), 0), 0u);
    }
  }
}

TEST_F(Notifications, TheEnergyNoticeCountsTheRunningPeriodAndGoesOnceTheHeartsAreFull) {
  World w{FixtureTables::Standard()};
  w.Boot();
  auto* push = AddPush(w);
  const double utcNow = Utils::ConvertToUnixTime(WallClock::UtcNow());
  const double localNow = WallClock::LocalNow().SecondsSince2000();
  struct Case {
    int hearts;
    double waited;  // of the running period
    double ahead;   // expected, seconds from now
  };
  // Five hearts are full and each takes 1800 s, less what has already run: 1 heart needs 4 x 1800
  // = 7200, or 6300 after 900 s. 4 hearts with 1799 s waited need 1 s, and none with 600 s waited
  // need 9000 - 600 = 8400.
  for (const Case& c : {Case{1, 0, 7200}, Case{1, 900, 6300}, Case{4, 1799, 1}, Case{0, 600, 8400}}) {
    // The refill start lies `waited` seconds in the past, which is how the running period gets its
    // head start.
    w.data->SetHeartRefill(c.hearts, utcNow - c.waited);
    push->ScheduleFullEnergy();
    const auto* n = Find(*push, PushNotificationController::ENERGY_ID);
    ASSERT_NE(n, nullptr) << c.hearts;
    EXPECT_EQ(n->deliveryTime.SecondsSince2000() - localNow, c.ahead)
        << c.hearts << " hearts, " << c.waited << " s waited";
    EXPECT_EQ(n->data, "1_Full_Energy");
    EXPECT_EQ(n->channelId, "news_channel2");
    EXPECT_EQ(n->title, "noti_tittle_1") << "its own text, not the morning reminder's";
  }
  // Four schedules in a row have left one entry, since each replaced the one before under the same
  // id.
  ASSERT_EQ(push->PendingNotifications().size(), 1u);
  // A refill to full (announced on the bus) ends it.
  w.data->SetHeart(5);
  EXPECT_EQ(Find(*push, PushNotificationController::ENERGY_ID), nullptr);
  push->ScheduleFullEnergy();
  EXPECT_EQ(Find(*push, PushNotificationController::ENERGY_ID), nullptr) << "none with 5 hearts";
}

TEST_F(Notifications, AnUpgradeNoticeIsReplacedByTheNextAndCancelledByAnEarlyFinish) {
  World w{FixtureTables::Standard()};
  w.Boot();
  auto* push = AddPush(w);
  const double localNow = WallClock::LocalNow().SecondsSince2000();
  // Both use the one upgrade id, so the second replaces the first and its 900 s count, not the
  // 600.
  push->ScheduleUpgradeDone("Sofa", 600);
  push->ScheduleUpgradeDone("Lamp", 900);
  ASSERT_EQ(push->PendingNotifications().size(), 1u);
  const auto* n = Find(*push, PushNotificationController::UPGRADE_ID);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->deliveryTime.SecondsSince2000() - localNow, 900);
  EXPECT_EQ(n->data, "2_Complete_upgrade");
  EXPECT_EQ(n->channelId, "news_channel2");
  push->CancelNotification(PushNotificationController::UPGRADE_ID);
  EXPECT_TRUE(push->PendingNotifications().empty());
}

TEST_F(Notifications, OneDueWhileTheGameWasClosedIsShownOnceAtTheNextStartAndACancelledOneNever) {
  // The three worlds below share this folder, so the schedule file in it carries the notifications
  // from one run to the next.
  TempDir folder;
  // The clock moves before the boot, so the time passes while no game is running.
  const auto start = [&](World& w, double movedOn) {
    WallClock::Advance(movedOn);
    w.Boot();
    return AddPush(w);
  };
  {
    World w(FixtureTables::Standard(), {folder.path()});
    auto* push = start(w, 0);
    const DateTime now = WallClock::LocalNow();
    // Due after 60, 500 and 30 s; the one due first is cancelled before its time and must not turn
    // up in any later run.
    push->ScheduleUpgradeDone("Sofa", 60);
    push->SendNotification("Later", "b", now.AddSeconds(500), "3_8h_push", 3, false, 3);
    push->SendNotification("Never", "b", now.AddSeconds(30), "5_19h_push", 5, false, 5);
    push->CancelNotification(5);
    EXPECT_TRUE(push->Shown().empty());
  }
  {
    // Closed for 100 s: the upgrade notice is shown at the start, the later one when due.
    World w(FixtureTables::Standard(), {folder.path()});
    auto* push = start(w, 100);
    // At 100 s only the upgrade notice is due, and it is already shown without any further running
    // time.
    ASSERT_EQ(push->Shown().size(), 1u);
    EXPECT_EQ(push->Shown()[0].id, 2);
    ASSERT_EQ(push->PendingNotifications().size(), 1u);
    // Brings the total to exactly 500 s, when the later one falls due; the real time after it lets
    // the running controller notice.
    WallClock::Advance(400);
    w.RunRealtime(1.5);
    ASSERT_EQ(push->Shown().size(), 2u);
    EXPECT_EQ(push->Shown()[1].title, "Later");
    EXPECT_TRUE(push->PendingNotifications().empty());
  }
  {
    // A third run, long after every due time: an entry left in the file by mistake would be shown
    // here.
    World w(FixtureTables::Standard(), {folder.path()});
    auto* push = start(w, 1000);
    w.RunRealtime(1.5);
    EXPECT_TRUE(push->Shown().empty()) << "nothing twice, nothing cancelled";
  }
}

TEST_F(Notifications, AnUnreadableScheduleStartsEmptyAndKeepsTheGoodEntries) {
  TempDir folder;
  // Four entries, of which one survives: the bare id has no delivery time, 17 is no object and the
  // last id does not fit in 32 bits. Id 4 is kept although its title is a number, and its time is
  // far enough ahead to stay pending.
  WriteText(folder.path() / PushNotificationController::kScheduleFile,
            "{\"pending\": [{\"id\": 3}, 17, "
            "{\"id\": 4, \"deliveryTime\": 9e15, \"title\": 5}, {\"id\": 99999999999, \"deliveryTime\": 1}]}");
  {
    World w(FixtureTables::Standard(), {folder.path()});
    w.Boot();
    auto* push = AddPush(w);
    ASSERT_EQ(push->PendingNotifications().size(), 1u);
    EXPECT_EQ(push->PendingNotifications()[0].id, 4);
    // A title of the wrong type becomes empty instead of costing the whole entry.
    EXPECT_EQ(push->PendingNotifications()[0].title, "");
  }
  // Here the file as a whole cannot be parsed, which gives an empty schedule and no failed start.
  WriteText(folder.path() / PushNotificationController::kScheduleFile, "not json");
  World w(FixtureTables::Standard(), {folder.path()});
  w.Boot();
  EXPECT_TRUE(AddPush(w)->PendingNotifications().empty());
}

TEST_F(Notifications, AStartFromANotificationIsReportedWithItsData) {
  std::vector<std::string> pushes;
  // Keeps only the `type_push` value of the one event, so other analytics traffic does not disturb
  // the comparison.
  Analytics::SetListener([&](const std::string& event, const Analytics::Params& params) {
    if (event == "track_push_local")
      for (const auto& [k, v] : params)
        if (k == "type_push") pushes.push_back(v);
  });
  for (auto [id, data] : {std::pair{4, "4_12h_push"}, {7, "6_Push_daily"}, {42, ""}}) {
    pushes.clear();
    // Set before the world exists, as the id of a tapped notification would be known before the
    // game starts.
    PushNotificationController::SetOpenedFrom(id);
    World w{FixtureTables::Standard()};
    w.Boot();
    AddPush(w);
    // The report waits for one second of real time: nothing after 0.5 s, then 1.1 s in total is
    // past it.
    w.RunRealtime(0.5);
    EXPECT_TRUE(pushes.empty()) << "after 1 s of real time";
    w.RunRealtime(0.6);
    // `*data` looks at the first character, so a row with empty data expects no report at all.
    EXPECT_EQ(pushes, *data ? std::vector<std::string>{data} : std::vector<std::string>{}) << id;
  }
  // Both settings are global, and the listener refers to the local `pushes`, so it has to be
  // removed before the test returns.
  PushNotificationController::SetOpenedFrom(0);
  Analytics::SetListener(nullptr);
}

}  // namespace
}  // namespace hotel::test
