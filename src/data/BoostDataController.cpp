/*
 * Decides when a boost is available by comparing its unlock text with the player's latest level.
 * ParseUnlock serves both the test and the message, so they read the same rule. Whatever cannot be
 * resolved, such as an unknown boost, a malformed text or an absent level controller, counts as
 * locked.
 */
#include "data/BoostDataController.h"

#include <algorithm>
#include <charconv>

#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "data/TableSource.h"
#include "platform/Localization.h"

namespace hotel {
namespace {
std::optional<int> ToInt(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first character it cannot use, so the end is checked too: " 12 " gives
  // 12, while "12a" and an overflowing number give nullopt.
  if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}
}  // namespace

void BoostDataController::LoadTables() {
  boosts = {};
  TableSource::Load(kTable, kTable, boosts);
}

const BoostData* BoostDataController::GetBoostData(BoostType boostType) const {
  auto it =
      std::find_if(boosts.boosts.begin(), boosts.boosts.end(), [&](const BoostData& b) { return b.id == boostType; });
  return it == boosts.boosts.end() ? nullptr : &*it;
}

BoostDataController::Unlock BoostDataController::ParseUnlock(const std::string& text) {
  Unlock u;
  const auto at = text.find('_');
  u.chapterText = text.substr(0, at);
  // Without a "_" levelText stays empty, level becomes nullopt and the boost stays locked.
  if (at != std::string::npos) u.levelText = text.substr(at + 1);
  u.chapter = ToInt(u.chapterText);
  u.level = ToInt(u.levelText);
  return u;
}

bool BoostDataController::IsBoostUnlocked(BoostType boostType) const {
  const BoostData* boost = GetBoostData(boostType);
  auto* levels = LevelDataController::TryInstance();
  if (!boost || !levels) return false;
  const Unlock u = ParseUnlock(boost->unlock);
  if (!u.chapter || !u.level) return false;
  const LevelData* next = levels->GetLatestLevel();
  if (!next) return false;
  // For "2_5", a next level of 2_4 is locked, 2_5 is unlocked, and 3_1 is unlocked because a later
  // hotel passes whatever its level.
  return *u.chapter < next->chapter || (*u.chapter == next->chapter && next->id >= *u.level);
}

std::vector<BoostData> BoostDataController::UnlockedBoosts() const {
  std::vector<BoostData> out;
  for (const auto& b : boosts.boosts)
    if (IsBoostUnlocked(b.id)) out.push_back(b);
  return out;
}

std::string BoostDataController::GetBoostUnlockMessage(BoostType boostType) const {
  const BoostData* boost = GetBoostData(boostType);
  const Unlock u = ParseUnlock(boost ? boost->unlock : std::string());
  std::string hotelName;
  if (auto* hotels = HotelDataController::TryInstance(); hotels && u.chapter)
    if (const HotelData* hotel = hotels->GetHotelDataById(*u.chapter)) hotelName = hotel->hotelName;
  const std::string pattern = Localization::Get("boost_unlock_message", "Unlock at Level {0} of {1}.");
  return Localization::Format(pattern, {u.levelText, hotelName});
}

}  // namespace hotel
