/*
 * Keeps a list of pending notifications in memory, mirrors its changes to a JSON file, and shows
 * entries whose local delivery time has passed. The file is loaded on registration; due entries
 * are shown at start and then about once a second from Update. The daily, energy and upgrade
 * schedulers feed SendNotification, which holds one entry per id. Energy timing is worked out
 * again on OnDataChange messages and through the hook set on DataController.
 */
#include "services/PushNotificationController.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>

#include "core/MessageManager.h"
#include "data/DataController.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "data/Utils.h"
#include "platform/Analytics.h"
#include "platform/AtomicFile.h"
#include "platform/Engine.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/RecordJson.h"

// Handed to posix_spawnp so that notify-send inherits the game's environment, through which it
// finds the desktop session.
extern char** environ;

namespace hotel {
namespace {
// Kept at file level rather than in the controller, so the static setters work before a controller
// exists.
bool desktop = false;
std::optional<std::int32_t> openedFrom;
std::vector<pid_t> children;  // notify-send runs, reaped without waiting

void Reap() {
  // waitpid with WNOHANG gives 0 while the child still runs, its pid once it has ended and -1 on
  // an error; the last two drop the entry. Without this, ended children would remain as zombies.
  std::erase_if(children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

double LocalNowSeconds() { return WallClock::LocalNow().SecondsSince2000(); }

// `hour`:00 of the day `days` after today's local date.
DateTime At(const DateTime& now, int days, int hour) {
  // The day may run past the month's end, so the date goes through seconds and back to be
  // normalised: 30 January plus 2 days is day 32, which becomes 1 February.
  DateTime d{now.year, now.month, now.day + days, hour, 0, 0, 0.0, DateTimeKind::Local};
  return DateTime::FromSecondsSince2000(d.SecondsSince2000(), DateTimeKind::Local);
}

std::string Text(const std::string& key) { return Localization::Get(key, key); }

// notify-send with the texts as separate arguments: no shell sees them.
void DesktopShow(const PushNotificationController::Pending& p) {
  // The "--" ends the options, so a title or body that starts with a dash is still taken as text.
  std::vector<std::string> args{"notify-send",
                                "--app-name=Hotel",
                                "--urgency=normal",
                                "--category=" + p.channelId,
                                "--hint=int:x-hotel-id:" + std::to_string(p.id),
                                "--",
                                p.title.empty() ? std::string("Hotel") : p.title,
                                p.body};
  // These pointers lead into the strings of `args`, which must stay alive and unchanged until the
  // spawn; the list has to end with a null pointer.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The child's standard streams go to /dev/null, so its output does not mix with the game's and
  // it cannot read the game's input.
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, "notify-send", &fa, nullptr, argv.data(), environ) != 0) {
    Log::Warning("the notification could not be shown: notify-send is not there");
    pid = -1;
  }
  posix_spawn_file_actions_destroy(&fa);
  // A desktop without a notification service may keep it waiting: never wait for it here.
  if (pid > 0) children.push_back(pid);
}
}  // namespace

void PushNotificationController::UseDesktop(bool use) { desktop = use; }
void PushNotificationController::SetOpenedFrom(std::int32_t id) {
  if (id > 0) openedFrom = id;
  else
    openedFrom.reset();
}
std::optional<std::int32_t> PushNotificationController::OpenedFrom() { return openedFrom; }

const std::vector<PushNotificationController::Channel>& PushNotificationController::Channels() {
  static const std::vector<Channel> channels = {
      {"game_channel0", "Default Game Channel", "Generic notifications"},
      {"news_channel2", "News Channel", "News feed notifications"},
      {"reminder_channel1", "Reminder Channel", "Reminder notifications"},
  };
  return channels;
}

std::string PushNotificationController::DataOf(std::int32_t id) {
  switch (id) {
    case 1:
      return "1_Full_Energy";
    case 2:
      return "2_Complete_upgrade";
    case 3:
      return "3_8h_push";
    case 4:
      return "4_12h_push";
    case 5:
      return "5_19h_push";
    // Both reminders of the following days report as one kind, although they have separate ids and
    // texts.
    case 6:
    case 7:
      return "6_Push_daily";
    default:
      return "";
  }
}

std::filesystem::path PushNotificationController::SchedulePath() const {
  // An empty path means the schedule lives in memory only: Load and Write both return on it.
  if (!Engine::HasCurrent() || Engine::Current().Options().dataDir.empty()) return {};
  return Engine::Current().Options().dataDir / kScheduleFile;
}

void PushNotificationController::OnRegistration() {
  Load();
  // The hook captures nothing and looks the controller up when it is called, so it does nothing if
  // the controller is gone.
  DataController::Dependants().initLocalPush = [] {
    if (auto* p = PushNotificationController::TryInstance()) {
      p->InitLocalPush();
      p->ScheduleFullEnergy();
    }
  };
}

void PushNotificationController::OnEnable() {
  if (auto* bus = MessageManager::Instance()) bus->AddSubcriber(PellMessageType::OnDataChange, this);
}
void PushNotificationController::OnDisable() {
  if (auto* bus = MessageManager::Instance()) bus->RemoveSubcriber(PellMessageType::OnDataChange, this);
}
void PushNotificationController::OnDestroy() {
  // Only the registered instance clears the hook; a duplicate being destroyed must not disconnect
  // the one in use.
  if (TryInstance() == this) DataController::Dependants().initLocalPush = nullptr;
}

void PushNotificationController::Start() {
  // Due while the game was closed: shown now, once.
  ShowDue();
  if (openedFrom) StartRoutine(ReportOpened());
}

Routine PushNotificationController::ReportOpened() {
  co_await WaitRealtime(RealSeconds(kOpenedReportDelay));
  // Checked again after the wait, because SetOpenedFrom may have cleared the id meanwhile.
  if (!openedFrom) co_return;
  const std::string data = DataOf(*openedFrom);
  if (data.empty()) {
    Log::Warning("the game was opened by notification " + std::to_string(*openedFrom) + ", which is none of its own");
    co_return;
  }
  Analytics::LogEvent("track_push_local", {{"type_push", data}});
}

void PushNotificationController::Update() {
  const double now = Time::realtimeSinceStartup();
  if (now < nextCheck_) return;
  // Counted from now rather than from the last due time, so a long stall is followed by one check
  // and not by a burst.
  nextCheck_ = now + 1;
  Reap();
  ShowDue();
}

void PushNotificationController::Handle(const Message& message) {
  if (message.type == PellMessageType::OnDataChange) ScheduleFullEnergy();
}

void PushNotificationController::SendNotification(const std::string& title, const std::string& body,
                                                  DateTime deliveryTime, const std::string& data,
                                                  std::optional<int> badgeNumber, bool, std::int32_t id,
                                                  const std::string& channelId, const std::string&,
                                                  const std::string&) {
  // One pending notification per id: a new one replaces it, so reminders never pile up.
  std::erase_if(pending_, [&](const Pending& p) { return p.id == id; });
  // An empty channel falls back to the default one and a missing badge number to the id; Load
  // applies the same defaults.
  Pending p{
      id, title, body, deliveryTime, data, channelId.empty() ? "game_channel0" : channelId, badgeNumber.value_or(id)};
  // This only relabels the time and converts nothing, so callers must pass local clock time.
  p.deliveryTime.kind = DateTimeKind::Local;
  pending_.push_back(std::move(p));
  Write();
}

void PushNotificationController::CancelNotification(std::int32_t notificationId) {
  const auto before = pending_.size();
  std::erase_if(pending_, [&](const Pending& p) { return p.id == notificationId; });
  // The file is rewritten only if something was removed. ScheduleFullEnergy cancels on each data
  // change while hearts are full, which would otherwise write every time.
  if (pending_.size() != before) Write();
}

void PushNotificationController::InitLocalPush() {
  const DateTime now = WallClock::LocalNow();
  const int hour = now.hour;
  // Schedules for today only while the hour is still before `at`: for 8, a start at 07:59 gives
  // 08:00 today, one at 08:10 gives 08:00 tomorrow.
  auto daily = [&](int id, const char* data, int at) {
    SendNotification(Text("noti_tittle_" + std::to_string(id)), Text("noti_des_" + std::to_string(id)),
                     At(now, hour < at ? 0 : 1, at), data, id, false, id, "game_channel0");
  };
  daily(3, "3_8h_push", 8);
  // Stays empty when a controller, the latest level or its hotel is not found; the noon reminder
  // is then still scheduled, with an empty name.
  std::string hotel;
  if (auto* levels = LevelDataController::TryInstance())
    if (const auto* latest = levels->GetLatestLevel())
      if (auto* hotels = HotelDataController::TryInstance())
        if (const auto* h = hotels->GetHotelDataById(latest->chapter)) hotel = Text(h->hotelName);
  SendNotification(Text("noti_tittle_4"), Localization::Format(Text("noti_des_4"), {hotel}),
                   At(now, hour < 12 ? 0 : 1, 12), "4_12h_push", 4, false, 4, "game_channel0");
  daily(5, "5_19h_push", 19);
  // The draw only decides which of 6 and 7 comes first; the other follows one day later.
  const int r = Random::Range(0, 20);
  const int first = r <= 10 ? 7 : 6;
  const int second = first == 7 ? 6 : 7;
  // Keeps these behind the 19:00 reminder, id 5. At 18:00 that one is due today and these on days
  // 1 and 2; at 20:00 it has moved to tomorrow and these to days 2 and 3.
  const int firstDay = hour >= 19 ? 2 : 1;
  for (auto [id, days] : {std::pair{first, firstDay}, std::pair{second, firstDay + 1}})
    SendNotification(Text("noti_tittle_" + std::to_string(id)), Text("noti_des_" + std::to_string(id)),
                     At(now, days, 19), "6_Push_daily", id, false, id, "reminder_channel1");
}

void PushNotificationController::ScheduleFullEnergy() {
  auto* data = DataController::TryInstance();
  if (!data || !data->gameData) return;
  const int hearts = data->Heart();
  if (hearts >= DataController::MAX_ENERGY || data->UnlimitedHeartDuration() > 0) {
    CancelNotification(ENERGY_ID);
    return;
  }
  // The running period has partly passed already: the stock is full when it ends plus
  // one period for each heart after it.
  const double period = DataController::HEART_REPLENISH_TIME;
  const double utcNow = Utils::ConvertToUnixTime(WallClock::UtcNow());
  // The clamp covers clock changes: a timestamp in the future counts as nothing waited, a very old
  // one as one full period at most.
  const double waited = std::clamp(utcNow - data->gameData->heartTimeStamp, 0.0, period);
  // If the maximum were 5 and the period 1800 s, 2 hearts with 600 s waited would give 1200 + 2 *
  // 1800 = 4800 s.
  const double seconds = (period - waited) + (DataController::MAX_ENERGY - 1 - hearts) * period;
  // Elapsed time is measured in UTC, but delivery is on the local clock, as in the rest of the
  // schedule. Rounding up can move the result by a second between calls, which the two-second
  // tolerance below absorbs.
  const DateTime when = WallClock::LocalNow().AddSeconds(std::ceil(seconds));
  // The same moment again is no news; only a change is written.
  for (const auto& p : pending_)
    if (p.id == ENERGY_ID && std::abs(p.deliveryTime.SecondsSince2000() - when.SecondsSince2000()) < 2) return;
  SendNotification(Text("noti_tittle_1"), Text("noti_des_1"), when, "1_Full_Energy", ENERGY_ID, false, ENERGY_ID,
                   "news_channel2");
}

void PushNotificationController::ScheduleUpgradeDone(const std::string& itemName, double seconds) {
  // Cancelled before the check, so a duration that is zero, negative or not finite also removes
  // the reminder of an earlier upgrade.
  CancelNotification(UPGRADE_ID);
  if (!std::isfinite(seconds) || seconds <= 0) return;
  SendNotification(Text("noti_tittle_2"), Localization::Format(Text("noti_des_2"), {itemName}),
                   WallClock::LocalNow().AddSeconds(seconds), "2_Complete_upgrade", UPGRADE_ID, false, UPGRADE_ID,
                   "news_channel2");
}

void PushNotificationController::ShowDue() {
  // The time is read once for both passes. With a second reading, an entry falling due in between
  // would be erased without having been copied to `due`.
  const double now = LocalNowSeconds();
  std::vector<Pending> due;
  for (const auto& p : pending_)
    if (p.deliveryTime.SecondsSince2000() <= now) due.push_back(p);
  if (due.empty()) return;
  std::erase_if(pending_, [&](const Pending& p) { return p.deliveryTime.SecondsSince2000() <= now; });
  // Off the schedule before it is shown: a crash while showing never shows it twice.
  Write();
  // Oldest first, so that several missed while the game was closed appear in the order they were
  // due.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.deliveryTime.SecondsSince2000() < b.deliveryTime.SecondsSince2000();
  });
  for (const auto& p : due) Show(p);
}

void PushNotificationController::Show(const Pending& p) {
  // Recorded in both modes, so Shown() gives the same list with or without a desktop.
  shown_.push_back(p);
  if (desktop) DesktopShow(p);
  else
    Log::Info("notification " + std::to_string(p.id) + " due: " + p.data);
}

void PushNotificationController::Load() {
  pending_.clear();
  const auto path = SchedulePath();
  if (path.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  std::string error;
  auto text = AtomicFile::Read(path, &error, 1 << 20);
  // A failed read becomes a null value and so ends in the same warning as damaged content.
  auto j = text ? Json::parse(*text, nullptr, false) : Json();
  if (!j.is_object() || !j.contains("pending") || !j["pending"].is_array()) {
    Log::Warning("the notification schedule is unreadable; it starts empty");
    return;
  }
  for (const auto& e : j["pending"]) {
    // A damaged entry is skipped alone and the others still load. The time must be a finite
    // number, since it is compared with the clock and used for sorting.
    if (!e.is_object() || !e.contains("id") || !e["id"].is_number_integer() || !e.contains("deliveryTime") ||
        !e["deliveryTime"].is_number() || !std::isfinite(e["deliveryTime"].get<double>()))
      continue;
    auto str = [&](const char* k) {
      return e.contains(k) && e[k].is_string() ? e[k].get<std::string>() : std::string();
    };
    // Read as 64 bits first, so an id out of range is dropped instead of being cut down to another
    // notification's id.
    const auto id64 = e["id"].get<std::int64_t>();
    if (id64 < INT32_MIN || id64 > INT32_MAX) continue;
    Pending p;
    p.id = static_cast<std::int32_t>(id64);
    p.title = str("title");
    p.body = str("body");
    p.data = str("data");
    p.channelId = str("channelId").empty() ? "game_channel0" : str("channelId");
    p.badgeNumber =
        e.contains("badgeNumber") && e["badgeNumber"].is_number_integer() ? e["badgeNumber"].get<int>() : p.id;
    p.deliveryTime = DateTime::FromSecondsSince2000(e["deliveryTime"].get<double>(), DateTimeKind::Local);
    // Keeps one entry per id as SendNotification does: if the file holds an id twice, the later
    // entry wins.
    std::erase_if(pending_, [&](const Pending& q) { return q.id == p.id; });
    pending_.push_back(std::move(p));
  }
}

void PushNotificationController::Write() const {
  const auto path = SchedulePath();
  if (path.empty()) return;
  // Times are stored as local seconds since 2000, the form Load turns back into a DateTime.
  Json list = Json::array();
  for (const auto& p : pending_)
    list.push_back({{"id", p.id},
                    {"title", p.title},
                    {"body", p.body},
                    {"deliveryTime", p.deliveryTime.SecondsSince2000()},
                    {"data", p.data},
                    {"channelId", p.channelId},
                    {"badgeNumber", p.badgeNumber}});
  std::string error;
  std::error_code ec;
  // The error code is not looked at here; if the folder cannot be made, the write below fails and
  // logs the reason.
  std::filesystem::create_directories(path.parent_path(), ec);
  if (!AtomicFile::Write(path, Json{{"version", 1}, {"pending", list}}.dump(1), &error))
    Log::Error("the notification schedule was not written: " + error);
}

}  // namespace hotel
