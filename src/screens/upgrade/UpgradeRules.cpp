/*
 * Runs timed item upgrades on state kept in the save: an item is pending while its stamp is 1 or
 * more, and its level rises only on completion. Buy and StartPaid write the stamp, SecondsLeft
 * measures it against the table's duration, and CompleteIfDue or FinishWithGems raise the level
 * and clear the stamp. Changes are saved first and the notifications then rebuilt from the saved
 * items, so the two agree. Separate helpers turn stat arrays into bar fractions and texts.
 */
#include "screens/upgrade/UpgradeRules.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "data/DataController.h"
#include "data/HotelDataController.h"
#include "data/Utils.h"
#include "platform/DateTime.h"
#include "platform/Localization.h"
#include "services/PushNotificationController.h"
#include "tutorials/TutorialKeys.h"

namespace hotel::upgrade_rules {
namespace {

// A missing entry reads as 0, so a short gem or duration table means a free or instant step.
// Negative prices are cut to 0 because Buy subtracts them and would otherwise pay the player.
int At(const std::vector<int>& v, int index) {
  if (index < 0 || index >= static_cast<int>(v.size())) return 0;
  return std::max(0, v[static_cast<std::size_t>(index)]);
}

DataController* Save() {
  auto* data = DataController::TryInstance();
  return data && data->gameData ? data : nullptr;
}

// Seconds the pending step of `item` takes, or none when the item has no further
// duration (the tables changed while it was pending).
std::optional<double> PendingDuration(const ItemData& item, int level) {
  // Entry `level` belongs to the step from `level` to `level` + 1. With three durations, level 2
  // reads the last one and level 3 has none.
  if (level >= static_cast<int>(item.upgradeDuration.size())) return std::nullopt;
  return At(item.upgradeDuration, level) * 60.0;
}

void Complete(DataController& data, int id, const std::vector<int>& additionalIds) {
  data.SetItemLevel(id, data.GetItemLevel(id) + 1);
  data.SetItemStamp(id, 0);
  for (int extra : additionalIds) {
    const ItemData* item = Item(extra);
    // The list stops at the first extra that is unknown, not owned or at its end: for {a, b, c}
    // with b at its end, only a is raised, so the order of the ids matters.
    if (!item || !data.HasItem(extra) || data.GetItemLevel(extra) >= static_cast<int>(item->upgradeDuration.size()))
      break;
    data.SetItemLevel(extra, data.GetItemLevel(extra) + 1);
    data.SetItemStamp(extra, 0);
  }
  data.SaveData();
}

}  // namespace

double Now() { return Utils::ConvertToUnixTime(WallClock::UtcNow()); }

int MaxLevel(const ItemData& item) { return std::max(1, static_cast<int>(item.upgradePrices.size())); }

std::optional<Step> NextStep(const ItemData& item, int level, int maxLevel) {
  // Entry 0 is not priced as a step. With prices {0, 100, 200}, level 1 costs 100, level 2 costs
  // 200 and level 3 has no step, even if `maxLevel` is larger.
  if (level < 1 || level >= maxLevel || level >= static_cast<int>(item.upgradePrices.size())) return std::nullopt;
  return Step{At(item.upgradePrices, level), At(item.upgradeGem, level), At(item.upgradeDuration, level)};
}

const ItemData* Item(int id) {
  auto* hotels = HotelDataController::TryInstance();
  return hotels ? hotels->GetItemDataById(id) : nullptr;
}

int Level(int id) {
  DataController* data = Save();
  return data ? data->GetItemLevel(id) : 1;
}

bool IsPending(int id) {
  DataController* data = Save();
  const ItemState* state = data ? data->gameData->GetItem(id) : nullptr;
  return state && state->timeStamp >= 1;
}

double SecondsLeft(int id, double now) {
  DataController* data = Save();
  const ItemData* item = Item(id);
  const ItemState* state = data ? data->gameData->GetItem(id) : nullptr;
  if (!item || !state || state->timeStamp < 1) return 0;
  const auto duration = PendingDuration(*item, data->GetItemLevel(id));
  // Without a duration the upgrade counts as due, so CompleteIfDue can still finish it after the
  // tables shrank.
  if (!duration) return 0;
  // A stamp from the future (a clock set back) waits no longer than the step itself.
  return std::min(*duration, *duration - (now - state->timeStamp));
}

int FinishGems(double secondsLeft) {
  // Written as a negated test so that NaN also gives 0. Above that, 300 seconds cost 1 gem and 301
  // cost 2.
  if (!(secondsLeft > 0)) return 0;
  return static_cast<int>(std::ceil(secondsLeft / kSecondsPerFinishGem));
}

BuyResult CanBuy(int id, int maxLevel) {
  DataController* data = Save();
  const ItemData* item = Item(id);
  if (!data || !item || !data->HasItem(id)) return BuyResult::Unknown;
  if (IsPending(id)) return BuyResult::AlreadyPending;
  const auto step = NextStep(*item, data->GetItemLevel(id), maxLevel);
  if (!step) return BuyResult::AtMax;
  // Gems are tested first, so a player short of both is told about gems.
  if (data->Gem() < step->gems) return BuyResult::NotEnoughGems;
  if (data->Coin() < step->coins) return BuyResult::NotEnoughCoins;
  return BuyResult::Started;
}

BuyResult Buy(int id, int maxLevel, double now) {
  const BuyResult can = CanBuy(id, maxLevel);
  if (can != BuyResult::Started) return can;
  // CanBuy answered Started, so the save, the item and the step are all known to exist and are
  // dereferenced unchecked.
  DataController& data = *Save();
  const auto step = NextStep(*Item(id), data.GetItemLevel(id), maxLevel);
  // Payment and the start in one write: a game closed at any moment holds both or neither.
  data.gameData->coin -= step->coins;
  data.gameData->gem -= step->gems;
  data.SetItemStamp(id, now);
  data.SaveData();
  if (auto& changed = DataController::Dependants().dataChanged) changed();
  RescheduleNotices(now);
  return BuyResult::Started;
}

bool StartPaid(int id, int maxLevel, double now) {
  DataController* data = Save();
  const ItemData* item = Item(id);
  if (!data || !item || !data->HasItem(id) || IsPending(id)) return false;
  if (!NextStep(*item, data->GetItemLevel(id), maxLevel)) return false;
  data->SetItemStamp(id, now);
  data->SaveData();
  RescheduleNotices(now);
  return true;
}

bool RestampIfFuture(int id, double now) {
  DataController* data = Save();
  ItemState* state = data ? data->gameData->GetItem(id) : nullptr;
  if (!state || state->timeStamp < 1 || state->timeStamp <= now) return false;
  data->SetItemStamp(id, now);
  data->SaveData();
  RescheduleNotices(now);
  return true;
}

bool CompleteIfDue(int id, const std::vector<int>& additionalIds, double now) {
  DataController* data = Save();
  // SecondsLeft also gives 0 when nothing is pending, so IsPending has to be asked separately or
  // an idle item would gain a level.
  if (!data || !IsPending(id) || SecondsLeft(id, now) > 0) return false;
  Complete(*data, id, additionalIds);
  RescheduleNotices(now);
  return true;
}

bool FinishWithGems(int id, const std::vector<int>& additionalIds, double now) {
  DataController* data = Save();
  if (!data || !IsPending(id)) return false;
  // An upgrade already due costs 0 gems here and completes even with an empty purse.
  const int gems = FinishGems(SecondsLeft(id, now));
  if (data->Gem() < gems) return false;
  data->gameData->gem -= gems;
  Complete(*data, id, additionalIds);
  if (auto& changed = DataController::Dependants().dataChanged) changed();
  RescheduleNotices(now);
  return true;
}

bool ShortenByVideo(int id, double now) {
  DataController* data = Save();
  if (!data || !IsPending(id)) return false;
  ItemState* state = data->gameData->GetItem(id);
  // The floor of 1 keeps the item pending, since a lower stamp reads as no upgrade at all. With
  // 2400 seconds left a video leaves 600; with less than 1800 left the upgrade becomes due, and
  // CompleteIfDue still has to finish it.
  data->SetItemStamp(id, std::max(1.0, state->timeStamp - kVideoSeconds));
  data->SaveData();
  RescheduleNotices(now);
  return true;
}

void RescheduleNotices(double now) {
  DataController* data = Save();
  auto* notices = PushNotificationController::TryInstance();
  if (!data || !notices) return;
  struct Due {
    double left;
    int id;
    std::string name;
  };
  std::vector<Due> due;
  notices->CancelNotification(kNoticeId);
  for (const ItemState& state : data->gameData->items) {
    // Cancelled for idle items too, so a notice left from a finished upgrade goes away.
    notices->CancelNotification(kOtherNoticeBase + state.id);
    const ItemData* item = Item(state.id);
    if (!item || state.timeStamp < 1) continue;
    const double left = SecondsLeft(state.id, now);
    if (left > 0) due.push_back({left, state.id, item->name});
  }
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.left < b.left; });
  const std::string title = Localization::Get("noti_tittle_2", "Upgrade complete!");
  const std::string body = Localization::Get("noti_des_2", "Your {0} upgrade is ready. Come and see it!");
  for (std::size_t i = 0; i < due.size(); ++i) {
    // After sorting, the soonest upgrade gets the shared id. If item 7 has 300 seconds left and
    // item 12 has 600, they use ids 2 and 20012.
    const int id = i == 0 ? kNoticeId : kOtherNoticeBase + due[i].id;
    notices->SendNotification(title, Localization::Format(body, {Localization::Translate(due[i].name)}),
                              WallClock::LocalNow().AddSeconds(due[i].left), "2_Complete_upgrade", kNoticeId, false, id,
                              "news_channel2", "icon_small", "icon_big");
  }
}

int TutorialKey(int itemId, int targetLevel) { return tutorial_keys::Upgrade(itemId, targetLevel); }

std::vector<float> Values(const std::vector<int>& v) { return {v.begin(), v.end()}; }

std::string Number(float value) {
  std::ostringstream out;
  // Rounds to two decimals, and the stream's six significant digits hide the float's remainder:
  // 2.456 gives "2.46".
  out << static_cast<double>(std::round(value * 100) / 100);
  return out.str();
}

StatBars Bars(const std::vector<float>& v, int level, int maxLevel) {
  StatBars bars;
  const int n = static_cast<int>(v.size());
  if (n == 0) return bars;
  const int l = std::clamp(level, 1, n);
  const int m = std::clamp(maxLevel, 1, n);
  auto ratio = [](float a, float b) { return b > 0 ? std::clamp(a / b, 0.f, 1.f) : 0.f; };
  const float cur = v[static_cast<std::size_t>(l - 1)];
  bars.current = Number(cur);
  if (l >= m) {
    // The larger end of the array is the full width, so falling stats fit as well: {8, 6, 4} at
    // level 3 gives 4 / 8 = 0.5.
    bars.currentBar = ratio(cur, std::max(v[0], v[static_cast<std::size_t>(n - 1)]));
    return bars;
  }
  const float next = v[static_cast<std::size_t>(l)];
  bars.next = Number(next);
  if (v[0] > v[static_cast<std::size_t>(m - 1)]) {
    bars.falling = true;
    // For falling stats the bars swap roles: {8, 6, 4} at level 1 gives 6 / 8 = 0.75 for the
    // current bar and 1 for the upgrade bar.
    bars.currentBar = ratio(next, v[0]);
    bars.upgradeBar = ratio(cur, v[0]);
  } else {
    // Scaled by the array's last value, not the one at `maxLevel`: {10, 20, 40} at level 1 with
    // `maxLevel` 2 gives 0.25 and 0.5.
    const float top = v[static_cast<std::size_t>(n - 1)];
    bars.currentBar = ratio(cur, top);
    bars.upgradeBar = ratio(next, top);
  }
  return bars;
}

}  // namespace hotel::upgrade_rules
