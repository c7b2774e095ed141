/*
 * Converts message types to and from text through one name table, trying names before numbers when
 * parsing.
 */
#include "core/PellMessageType.h"

#include <cstdlib>
#include <cstring>

namespace hotel {
namespace {
// Indexed by enum value, so the order must match PellMessageType exactly; a misplaced entry would
// shift the names after it.
constexpr const char* kNames[] = {
    "OnGameStart",
    "OnGameEnd",
    "OnWinGame",
    "OnLoseGame",
    "OnDataChange",
    "OnCustomerBecameFirst",
    "OnCustomerStopWaiting",
    "OnGamePlay",
    "OnGamePause",
    "OnCustomerOrder",
    "OnCustomerCheckout",
    "OnCustomerCheckin",
    "OnCloseQueuePopup",
    "OnChangeScene",
    "OnFullHand",
    "OnCompleteTutorial",
    "OnDoneLegitAction",
    "OnTryDeliverNonThrowable",
};
constexpr int kCount = static_cast<int>(sizeof kNames / sizeof kNames[0]);
}  // namespace

const char* PellMessageTypeName(PellMessageType type) {
  const int i = static_cast<int>(type);
  return i >= 0 && i < kCount ? kNames[i] : "";
}

bool ParsePellMessageType(const char* text, PellMessageType& out) {
  if (!text || !*text) return false;
  for (int i = 0; i < kCount; ++i)
    if (std::strcmp(kNames[i], text) == 0) return out = static_cast<PellMessageType>(i), true;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  // The whole text must be a number in range: "17" passes, while "18", "-1" and "5x" fail and
  // leave out unchanged.
  if (*end != '\0' || v < 0 || v >= kCount) return false;
  out = static_cast<PellMessageType>(v);
  return true;
}

}  // namespace hotel
