#pragma once
#include <ostream>
#include <string>

namespace hotel {
class GameObject;
class Scene;
}  // namespace hotel

namespace hotel::app {

// How the campaign's player spends coins between levels. The rule: in the lobby, buy
// the cheapest upgrade of the hotel being played that the coins allow while keeping
// kCoinReserve back, preferring the ones the hotel recommends by now; gems go into an
// upgrade's price only while kGemReserve stay for hearts. Pending upgrades are left to
// finish on the clock (never finished early for gems) and are collected on the upgrade
// screen once their time is up. Presses the buttons a player
// presses: the lobby's upgrade button, a tile, the upgrade button, the close button.
struct CampaignUpgrades {
  static constexpr int kCoinReserve = 100;
  static constexpr int kGemReserve = 30;

  // One step of the rule in the lobby `menu`, whose overlay shows `overlay` (its name,
  // or empty): true when it pressed something. Each purchase is written to `log` as a
  // JSON line {"upgrade", "toLevel", "coins", "gems", "virtualSeconds"}.
  static bool Step(Scene& menu, const std::string& overlay, double virtualSeconds, std::ostream& log);
  // The item the rule would buy now, or 0.
  static int Choice();
  // A pending upgrade of the hotel whose time is up: it completes when the upgrade
  // screen opens, so the player goes there to collect it.
  static bool AnyDue();
};

}  // namespace hotel::app
