#pragma once
#include "data/BoostData.h"
#include "data/LevelData.h"

namespace hotel {

struct HelperData;

// What a level's table numbers mean, and the rules of a level that more than one part
// of the game applies. Every reader asks here rather than repeating the rule.

// LevelData::objectiveId: what the level counts toward its goal.
enum class ObjectiveKind : int { Coins = 0, Likes = 1, HappyGuests = 2, GuestsServed = 3 };
// An entry of LevelData::conditions: what the player must avoid.
enum class ConditionKind : int { NobodyWalksOut = 0, NothingThrownAway = 1, EveryOrderServed = 2 };

namespace level_rules {

inline bool IsObjective(const LevelData& level, ObjectiveKind kind) {
  return level.objectiveId == static_cast<int>(kind);
}
bool HasCondition(const LevelData& level, ConditionKind kind);
// Guests of the first two levels of the first hotel never run out of patience.
inline bool GuestsNeverLeave(const LevelData& level) { return level.chapter == 1 && (level.id == 1 || level.id == 2); }

// Whether the player took `boost` for the level being played, and what the boosts do:
// work in half the time, coins doubled, the assistant twice as fast.
bool IsBoostActive(BoostType boost);
inline float WorkTimeMultiplier() { return IsBoostActive(BoostType::WorkSpeed) ? 0.5f : 1.0f; }
inline int CoinMultiplier() { return IsBoostActive(BoostType::DoubleCoin) ? 2 : 1; }
inline int MoveSpeedMultiplier() { return IsBoostActive(BoostType::MoveSpeed) ? 2 : 1; }
// The loss-streak help for the player now; null without the table or the save.
const HelperData* CurrentHelper();

// The green patience phase at the reception desk `deskId`: its work time at its
// level, kFallbackDeskGreen (with a warning) when the tables lack it.
constexpr float kFallbackDeskGreen = 10;
float ReceptionGreen(int deskId);

// The second chance: what the gem continue adds once the time or the guests ran out,
// and what the video continue adds.
constexpr int kGemContinueGuests = 3;
constexpr int kGemContinueSeconds = 60;
constexpr int kVideoContinueGuests = 1;
constexpr int kVideoContinueSeconds = 20;

// Coins a won level pays for each condition it had.
constexpr int kConditionBonus = 50;

}  // namespace level_rules
}  // namespace hotel
