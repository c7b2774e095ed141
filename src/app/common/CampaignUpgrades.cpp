/*
 * Each call of Step looks at the overlay that is open and presses at most one button, so a
 * purchase is spread over several calls: open the upgrade screen, select a tile, buy, close. No
 * progress is remembered between calls. Choice works out the target again from the save and the
 * tables, so once an item is bought or pending the next call turns to another one or closes the
 * screen. AnyDue is a second reason to open the screen when there is nothing to buy.
 */
#include "app/common/CampaignUpgrades.h"

#include <nlohmann/json.hpp>
#include <tuple>

#include "data/DataController.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "screens/upgrade/UpgradePanelState.h"
#include "screens/upgrade/UpgradeRules.h"

namespace hotel::app {
namespace {

constexpr const char* kUpgradeButton = "LobbyCanvas/LobbyStates/LobbyState/UpgradeButton";
constexpr const char* kPanel = "SubCanvas/UpgradePanelState/Panel/";

// Presses the button; true also while its press effect still holds it (the player
// waits a moment), so the campaign's other rules do not step in meanwhile.
bool PressIfReady(GameObject* o) {
  Button* b = o && o->activeInHierarchy() ? o->GetComponent<Button>() : nullptr;
  if (!b || !b->interactable) return false;
  // The lock is tested first, so a held button counts as handled without a second press.
  return b->pressLocked || b->Press();
}

bool Affordable(const upgrade_rules::Step& step, const DataController& data) {
  // The reserve must be left after paying: a price of 250 needs 350 coins. Gems are checked only
  // when the step costs some, so a player below the gem reserve can still buy for coins alone.
  return data.Coin() - step.coins >= CampaignUpgrades::kCoinReserve &&
         (step.gems == 0 || data.Gem() - step.gems >= CampaignUpgrades::kGemReserve);
}

}  // namespace

int CampaignUpgrades::Choice() {
  auto* data = DataController::TryInstance();
  auto* hotels = HotelDataController::TryInstance();
  auto* levels = LevelDataController::TryInstance();
  if (!data || !data->gameData || !hotels || !levels || !levels->currentLevel) return 0;
  const int chapter = levels->currentLevel->chapter;
  const int current = levels->currentLevel->id;
  const HotelData* hotel = hotels->GetHotelDataById(chapter);
  if (!hotel) return 0;
  // Tuples compare left to right and false sorts before true: a recommended item at 500 coins
  // beats an unrecommended one at 50, then the lower price wins, then the lower id. Id 0 means
  // nothing found yet.
  std::tuple<bool, int, int> best{true, 0, 0};  // (not recommended, coins, id)
  auto consider = [&](const ItemData& item) {
    // An item whose unlock equals the current level is still skipped; it counts from the next
    // level on.
    if (item.unlock >= current || !data->HasItem(item.id) || upgrade_rules::IsPending(item.id)) return;
    const int level = data->GetItemLevel(item.id);
    const auto step = upgrade_rules::NextStep(item, level, upgrade_rules::MaxLevel(item));
    if (!step || !Affordable(*step, *data)) return;
    const bool recommended = level < hotels->GetItemRecommendLevel(item.id, chapter, current);
    const std::tuple<bool, int, int> key{!recommended, step->coins, item.id};
    if (std::get<2>(best) == 0 || key < best) best = key;
  };
  for (const auto& r : hotel->rooms) consider(r);
  for (const auto& m : hotel->machines) consider(m);
  for (const auto& g : hotel->ingredients) consider(g);
  return std::get<2>(best);
}

bool CampaignUpgrades::AnyDue() {
  auto* data = DataController::TryInstance();
  auto* levels = LevelDataController::TryInstance();
  if (!data || !data->gameData || !levels || !levels->currentLevel) return false;
  // Only this hotel's: the screen shows the tiles of the hotel being played.
  const double now = upgrade_rules::Now();
  for (const ItemState& item : data->gameData->items) {
    const ItemData* table = upgrade_rules::Item(item.id);
    // A timeStamp below 1 is never due, whatever time is left.
    if (table && table->hotelId == levels->currentLevel->chapter && item.timeStamp >= 1 &&
        upgrade_rules::SecondsLeft(item.id, now) <= 0)
      return true;
  }
  return false;
}

bool CampaignUpgrades::Step(Scene& menu, const std::string& overlay, double virtualSeconds, std::ostream& log) {
  if (overlay.empty()) return (Choice() != 0 || AnyDue()) && PressIfReady(menu.Find(kUpgradeButton));
  if (overlay != "UpgradePanelState") return false;
  UpgradePanelState* panel = UpgradePanelState::Find();
  if (!panel) return false;
  const int want = Choice();
  if (want == 0) return PressIfReady(menu.Find(std::string(kPanel) + "CloseButton"));
  UpgradeElement* chosen = panel->currentElement.Get();
  // Selecting the tile uses up this call; buying waits until the panel's current element is the
  // wanted item.
  if (!chosen || chosen->id != want) {
    for (const auto& tile : panel->elements)
      if (tile && tile->id == want) return PressIfReady(&tile->gameObject());
    // No tile for it on this hotel's screen: nothing the player could buy.
    return PressIfReady(menu.Find(std::string(kPanel) + "CloseButton"));
  }
  // Read before the press, which may raise the level at once. A timed upgrade shows as pending
  // instead, so either sign is logged as a purchase, and a press still locked logs nothing.
  const int before = upgrade_rules::Level(want);
  if (!PressIfReady(menu.Find(std::string(kPanel) + "Details/BuyRow/UpgradeButton"))) return false;
  auto* data = DataController::TryInstance();
  if (data && (upgrade_rules::IsPending(want) || upgrade_rules::Level(want) > before))
    log << nlohmann::ordered_json{{"upgrade", want},
                                  {"toLevel", before + 1},
                                  {"coins", data->Coin()},
                                  {"gems", data->Gem()},
                                  {"virtualSeconds", static_cast<long long>(virtualSeconds)}}
               .dump()
        << std::endl;
  return true;
}

}  // namespace hotel::app
