/*
 * Fills a reward bubble from the event's table and hides it again. Start looks up the pack and
 * Fill spreads its parts over the slots. Each enabling starts a real-time wait after which the
 * object switches itself off, so it can be shown again by being made active.
 */
#include "screens/events/RewardBoxElement.h"

#include "events/ReputationEvent.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "screens/level/ScreenTools.h"

namespace hotel {
namespace {

constexpr int kGemIcon = 0, kUnlimitedIcon = 6, kCoinIcon = 7;
constexpr int kBoostUnit = 1000000;

GameObject* Child(GameObject* slot, const char* name) {
  if (!slot) return nullptr;
  for (const auto& c : slot->children())
    if (c->name == name) return c.get();
  return nullptr;
}

}  // namespace

int RewardBoxElement::Fill(const Pack& pack) {
  std::size_t used = 0;
  auto put = [&](int icon, const std::string& amount) {
    if (used >= elements.size()) return;
    GameObject* slot = elements[used].Get();
    if (!slot) return;
    if (GameObject* i = Child(slot, "Icon")) screen_tools::SetSprite(i->GetComponent<Image>(), itemIcons, icon);
    if (GameObject* a = Child(slot, "Amount")) screen_tools::SetText(a->GetComponent<Text>(), amount);
    ++used;
  };
  if (pack.gem > 0) put(kGemIcon, "x" + std::to_string(pack.gem));
  if (pack.coin > 0) put(kCoinIcon, "x" + std::to_string(pack.coin));
  // Whole minutes: 1800 becomes "30m", and a remainder is dropped.
  if (pack.unlimitedHeartTime > 0) put(kUnlimitedIcon, std::to_string(pack.unlimitedHeartTime / 60) + "m");
  for (std::size_t j = 0; j < pack.items.size() && j < pack.amounts.size(); ++j) {
    // Item 3000000 gives icon 3 with no remainder, while 3000001 is rejected. 6000000 is rejected
    // as well, since index 6 holds the unlimited energy icon, not a boost.
    const int icon = pack.items[j] / kBoostUnit;
    // Only the five boost kinds have icons; anything else in a table is not shown.
    if (pack.items[j] % kBoostUnit != 0 || icon < 1 || icon > 5 || icon >= static_cast<int>(itemIcons.size())) {
      Log::Warning("reward box: item " + std::to_string(pack.items[j]) + " has no icon and is not shown");
      continue;
    }
    put(icon, "x" + std::to_string(pack.amounts[j]));
  }
  // Slots left over are hidden, so a smaller pack does not show old content.
  for (std::size_t i = 0; i < elements.size(); ++i) screen_tools::SetActive(elements[i].Get(), i < used);
  return static_cast<int>(used);
}

void RewardBoxElement::Start() {
  const ReputationEvent* event = ReputationEvent::Find();
  // packId counts from 0 and RewardOf from 1.
  const Pack* pack = event ? event->RewardOf(packId + 1) : nullptr;
  if (!pack) {
    Log::Warning("reward box " + std::to_string(packId) + " has no reward in the event's table");
    Fill(Pack{});
    return;
  }
  Fill(*pack);
}

void RewardBoxElement::OnEnable() { StartRoutine(HideLater(this)); }

Routine RewardBoxElement::HideLater(Ref<RewardBoxElement> self) {
  co_await WaitRealtime(RealSeconds(kShowSeconds));
  if (self) self->gameObject().SetActive(false);
}

}  // namespace hotel
