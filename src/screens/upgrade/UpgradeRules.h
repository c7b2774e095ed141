#pragma once
#include <optional>
#include <string>
#include <vector>

#include "data/HotelData.h"

namespace hotel {

// Item kinds of the upgrade screen; the numbers are stored in scenes.
enum class IdType { RestRoom = 0, Machine = 1, Ingredient = 2 };

// Timed upgrades of rooms, machines and ingredients, on UTC stamps kept in the save, so
// they run on while the game is closed. Every rule of buying, waiting and finishing
// lives here; the screen and the simulator's campaign both ask here.
namespace upgrade_rules {

// The upgrade-finished notification. The next upgrade to finish takes the id the game
// has always used; any other pending one its own id, so each finished upgrade is told.
inline constexpr int kNoticeId = 2;
inline constexpr int kOtherNoticeBase = 20000;  // + item id; item ids stay below 10000
inline constexpr double kSecondsPerFinishGem = 300;
inline constexpr double kVideoSeconds = 1800;
inline constexpr const char* kAdsName = "upgradeTime";

// One step from a level to the next, as the tables price it.
struct Step {
  int coins = 0;
  int gems = 0;
  int minutes = 0;
};

// Seconds since 2000 (UTC) on the engine's wall clock.
double Now();

// The highest level the tables price: the length of upgradePrices, at least 1.
int MaxLevel(const ItemData& item);
// The step from `level` to `level` + 1, or none at `maxLevel` or above. Missing gem or
// duration entries count as 0; negative table values are read as 0.
std::optional<Step> NextStep(const ItemData& item, int level, int maxLevel);

// Null for an id no table knows.
const ItemData* Item(int id);
// The saved level (1 without a save); the panel and the level read the same value.
int Level(int id);
bool IsPending(int id);
// Seconds left of the pending upgrade of `id` at `now`; 0 or less when it is due;
// 0 when none is pending or the item is already at the end of its durations.
double SecondsLeft(int id, double now);
// One gem per five minutes left, rounded up; 0 when nothing is left.
int FinishGems(double secondsLeft);

enum class BuyResult { Started, NotEnoughGems, NotEnoughCoins, AtMax, AlreadyPending, Unknown };
// What buying the next step of `id` would do now, without doing it.
BuyResult CanBuy(int id, int maxLevel);
// Pays the step's coins and gems and starts its clock in one save, then schedules the
// notifications. Anything but Started changes nothing.
BuyResult Buy(int id, int maxLevel, double now);
// Starts the clock of a step already paid for (the not-enough-coins panel pays itself).
bool StartPaid(int id, int maxLevel, double now);

// A pending upgrade stamped later than `now` (the clock was set back) starts again from
// now, so its wait never exceeds its step. True when it was restamped.
bool RestampIfFuture(int id, double now);
// Completes the pending upgrade of `id` when its time is up: one level higher, the stamp
// cleared, the items upgraded with it raised (up to the first already at its end), saved
// once. False (nothing changed) when none is pending or it is not yet due.
bool CompleteIfDue(int id, const std::vector<int>& additionalIds, double now);
// Finishes the pending upgrade of `id` at once for its gems (FinishGems of the time left
// now). False, charging nothing, with too few gems or nothing pending.
bool FinishWithGems(int id, const std::vector<int>& additionalIds, double now);
// A rewarded video moves the start 30 minutes earlier.
bool ShortenByVideo(int id, double now);

// Cancels and schedules the upgrade notifications for every pending upgrade in the save.
void RescheduleNotices(double now);

// The tutorial record of a recommended upgrade (item, target level). Distinct for every
// pair and apart from the other tutorial ids (small numbers, item ids, boost types).
int TutorialKey(int itemId, int targetLevel);

// Stat values of a level array as floats.
std::vector<float> Values(const std::vector<int>& v);

// The two bars of a stat row, as fractions of the full bar width, and the texts.
struct StatBars {
  std::string current;
  std::string next;  // empty at the last value
  float currentBar = 0;
  float upgradeBar = 0;
  bool falling = false;  // the upgrade bar is drawn from the other end
};
StatBars Bars(const std::vector<float>& v, int level, int maxLevel);
// 2.5, 120: the general number form, without trailing zeros.
std::string Number(float value);

}  // namespace upgrade_rules
}  // namespace hotel
