#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/Pack.h"
#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/Routine.h"
#include "platform/Template.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenStateMachine.h"
#include "platform/ui/Text.h"

namespace hotel {

// One slot of the reward panel: an icon, the amount, and a plus sign (its fourth child)
// between it and the slot before.
class RewardElement : public Component {
 public:
  Ref<Text> rewardAmount;
  HOTEL_FIELDS(rewardAmount)

  // Sets the amount text and shows the slot.
  void Init(const std::string& amount);
  void HidePlusSign();
  void ShowPlusSign();
};

// The one screen that shows and grants every gift: a loot box opens, the rewards
// appear, a claim grants them. Callers only spawn it.
//
// The pack is granted exactly once: by the claim button, or, when the panel goes
// without one (the game quits, the scene changes), as it goes; a video that pays
// before that doubles it. `onClose` runs once after the grant in both cases, so a
// caller's bookkeeping is never skipped; it must reach objects through weak references.
class RewardPanel : public Component {
 public:
  static constexpr const char* kTemplate = "RewardPanel";
  static constexpr double kSpawnDelay = 0.1;  // real time, as every caller expects
  static constexpr int kSlots = 8;            // 0 gems, 1..5 boosts by kind, 6 unlimited energy, 7 coins
  static constexpr int kGemSlot = 0;
  static constexpr int kEnergySlot = 6;
  static constexpr int kCoinSlot = 7;

  std::string adsName = "x2Lobby";
  Ref<SkeletonAnimation> lootBox;
  Ref<Image> boxImage;                             // the box as drawn; its sprite follows the skin
  std::vector<std::string> boxSprites;             // by skin, "1" first
  std::vector<Ref<GameObject>> rewardContainers;   // the two rows
  std::vector<Ref<RewardElement>> rewardElements;  // by slot
  Ref<GameObject> watchAdRewardBtn;
  Ref<GameObject> claimBtn;
  Ref<GameObject> boxView;        // the first child: the closed box
  Ref<ScreenStateMachine> views;  // its own machine: the closed box, then the opened view
  Ref<Text> title;
  AudioClip boxOpenClip;
  AudioClip rewardClip;
  float slotWidth = 150;

  HOTEL_FIELDS(adsName, lootBox, boxImage, boxSprites, rewardContainers, rewardElements, watchAdRewardBtn, claimBtn,
               boxView, views, title, boxOpenClip, rewardClip, slotWidth)

  // Shows `pack`; `onClose` runs once when the panel has gone. A panel with
  // shouldClaim false never grants.
  static void Spawn(const Pack& pack, bool shouldPlayReward, std::function<void()> onClose, bool shouldClaim,
                    bool canShowAds, const std::string& adsName, int skin);
  // For a pack the save already holds (paid together with what earned it): the panel
  // shows it, and grants only what a video adds.
  static void SpawnPaid(const Pack& pack, bool shouldPlayReward, std::function<void()> onClose, bool canShowAds,
                        const std::string& adsName, int skin);

  struct Request {
    Pack pack;
    bool shouldPlayReward = false;
    bool shouldClaim = true;
    bool canShowAds = false;
    bool alreadyPaid = false;
    std::string adsName = "x2Lobby";
    int skin = 2;
    // Runs right after the grant is saved (also when the panel goes unclaimed), before
    // onClose: for marks that must be written with the reward, such as a ladder rung.
    std::function<void()> onClaim;
    std::function<void()> onClose;
  };
  // The panel object (created at once, shown after kSpawnDelay), or null when no
  // template is found; then the pack is granted at once and both callbacks run.
  static GameObject* Open(Request request);

  // The reward as the rows show it, slot by slot, for a multiplier: {slot, text}.
  static std::vector<std::pair<int, std::string>> SlotTexts(const Pack& pack, int multiplier);
  // Adds `shares` times the pack to the save in one write; false when there is no save.
  static bool Grant(const Pack& pack, int shares);

  void ShowRewards();
  void ClaimReward();
  void OnClickReceiveReward();
  void OnClickWatchAd();
  void OnEarnReward();
  void OnUserClosedAds() {}
  void SpawnClaimEffect();

  int Multiplier() const { return multiplier_; }
  bool HasClaimReward() const { return hasClaimReward_; }
  bool IsOpened() const { return opened_; }
  const Pack& GetPack() const { return pack_; }

  void OnDestroy() override;

 private:
  static Routine Init(Ref<RewardPanel> self, bool shouldPlayReward, int skin);
  void Finish();
  void CentreClaim();
  void PlayAppearIfAny();

  Pack pack_;
  int multiplier_ = 1;
  int paidShares_ = 0;
  bool hasClaimReward_ = false;
  bool closed_ = false;
  bool opened_ = false;
  bool wantsAd_ = false;
  std::function<void()> onClaim_;
  std::function<void()> onClose_;
  std::vector<int> beforeClaim_;  // coins, gems, at the claim
  std::vector<float> rowY_;       // the rows' places as laid out
};

}  // namespace hotel
