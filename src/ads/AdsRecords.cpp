/*
 * Keeps per-placement view counts and answers whether another view is allowed yet. CanShowAds and
 * OnShowAds work as a pair over adsCount and adsTimeStamp: the first clears an expired count and
 * tests it, the second records a view. The collection looks entries up by name and is merged with
 * the current settings without losing stored counts.
 */
#include "ads/AdsRecords.h"

#include <algorithm>
#include <cmath>

namespace hotel {
namespace {

// NaN and infinity give 1, and clamping comes before the cast because converting an out-of-range
// double to int is undefined. 0.4 truncates to 0 and comes out as 1.
int WholeAtLeastOne(double v) {
  if (!std::isfinite(v)) return 1;
  return static_cast<int>(std::clamp(std::trunc(v), 1.0, 2147483647.0));
}

}  // namespace

// Not a pure query: an expired count is cleared before the quota test. Both time tests are strict,
// so with a cooldown of 1800 a view at exactly 1800 seconds is still refused.
bool AdsData::CanShowAds(const AdsSetting& setting, double now) {
  const double elapsed = now - adsTimeStamp;
  if (elapsed > kResetSeconds) adsCount = 0;
  return adsCount < setting.adsQuota && elapsed > setting.adsCooldown;
}

void AdsData::OnShowAds(double now) {
  if (adsCount < 2147483647) ++adsCount;
  adsTimeStamp = now;
}

int AdsData::GetAdsCooldownSecond(const AdsSetting& setting, double now) const {
  return WholeAtLeastOne(adsTimeStamp + setting.adsCooldown - now);
}

// Whole minutes rounded down: 119 seconds left give 1, and so do 30 seconds or a cooldown already
// over.
int AdsData::GetAdsCooldown(const AdsSetting& setting, double now) const {
  return WholeAtLeastOne(std::trunc(adsTimeStamp + setting.adsCooldown - now) / 60);
}

AdsData* AdsDataCollection::GetAdsDataByName(const std::string& name) {
  for (auto it = adsCollection.rbegin(); it != adsCollection.rend(); ++it)
    if (it->adsName == name) return &*it;
  return nullptr;
}

const AdsData* AdsDataCollection::GetAdsDataByName(const std::string& name) const {
  return const_cast<AdsDataCollection*>(this)->GetAdsDataByName(name);
}

AdsData& AdsDataCollection::Entry(const std::string& name) {
  if (AdsData* d = GetAdsDataByName(name)) return *d;
  // Growing the vector may move its entries, so references returned earlier must not be kept
  // across this call.
  adsCollection.push_back({name, 0, 0});
  return adsCollection.back();
}

void AdsDataCollection::UpdateAdsCollection(const std::vector<AdsSetting>& settings) {
  // Built aside because stored points into the old collection until the final move.
  std::vector<AdsData> updated;
  for (const AdsSetting& s : settings) {
    const bool seen =
        std::any_of(updated.begin(), updated.end(), [&](const AdsData& d) { return d.adsName == s.adsName; });
    if (seen) continue;
    const AdsData* stored = GetAdsDataByName(s.adsName);
    updated.push_back(stored ? *stored : AdsData{s.adsName, 0, 0});
  }
  // Placements the settings no longer name keep their counts.
  for (const AdsData& d : adsCollection) {
    const bool kept =
        std::any_of(updated.begin(), updated.end(), [&](const AdsData& u) { return u.adsName == d.adsName; });
    if (!kept) updated.push_back(d);
  }
  adsCollection = std::move(updated);
}

AdsSetting FindAdsSetting(const std::vector<AdsSetting>& settings, const std::string& name) {
  for (auto it = settings.rbegin(); it != settings.rend(); ++it)
    if (it->adsName == name) return *it;
  AdsSetting fallback;
  fallback.adsName = name;
  return fallback;
}

}  // namespace hotel
