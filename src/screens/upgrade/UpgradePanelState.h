#pragma once
#include <string>
#include <vector>

#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/Template.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenState.h"
#include "platform/ui/Text.h"
#include "screens/upgrade/UpgradeElement.h"

namespace hotel {

// The hotel's upgrade screen: a tile per room, machine and ingredient; the chosen
// tile's stats now and after the next step, its price in coins and gems and its time;
// while it is pending, the time left, finishing at once for gems and, where the ad
// policy offers one, a video that takes 30 minutes off.
class UpgradePanelState : public ScreenState {
 public:
  enum class StatType {
    ProductionTime = 0,
    Cost = 1,
    Slot = 2,
    Patience = 3,
    CheckInCost = 4,
    CheckOutCost = 5,
    CompletionTime = 6
  };
  static constexpr int kStatRows = 3;
  static constexpr double kLeaveSeconds = 0.25;   // real time
  static constexpr double kVideoDelay = 0.1;      // real time
  static constexpr int kPlayPanelFromLevels = 6;  // passed levels from which closing leads to the play panel

  std::string adsName = upgrade_rules::kAdsName;
  Ref<Text> hotelTittle, machineTittle, waitTime, coinText, gemText, durationText, gemTextFinish, levelText, hintText;
  std::vector<Ref<GameObject>> statPanels;
  std::vector<Ref<Text>> statTexts;
  std::vector<Ref<Image>> icons;
  std::vector<Ref<Text>> currentValueText, upgradeValueText;
  std::vector<Ref<Image>> currentBar, upgradeBar;
  std::vector<int> keys;  // StatType numbers, parallel to iconSprites
  std::vector<std::string> iconSprites;
  Ref<GameObject> upgradeBtnPanel, upgradeBtnFinishPanel, coinIcon, gemUpgradePanel, plusIcon, watchAdButton, details;
  Ref<Button> upgradeBtn;
  Ref<Image> waitBar;
  Ref<Template> noCoinPanelPrefab, upgradeTutorialPrefab;
  std::vector<Ref<Template>> upgradePanels;  // one tile layout per hotel, in hotel order
  Ref<GameObject> contentHolder;
  // Fixed captions, set from the string table when the screen opens.
  std::vector<Ref<Text>> captionTexts;
  std::vector<std::string> captionKeys;
  Color upgradeOn{0.3f, 0.72f, 0.36f, 1}, upgradeOff{0.62f, 0.64f, 0.68f, 1};
  AudioClip openClip;

  HOTEL_FIELDS_WITH_BASE(ScreenState, adsName, hotelTittle, machineTittle, waitTime, coinText, gemText, durationText,
                         gemTextFinish, levelText, hintText, statPanels, statTexts, icons, currentValueText,
                         upgradeValueText, currentBar, upgradeBar, keys, iconSprites, upgradeBtnPanel,
                         upgradeBtnFinishPanel, coinIcon, gemUpgradePanel, plusIcon, watchAdButton, details, upgradeBtn,
                         waitBar, noCoinPanelPrefab, upgradeTutorialPrefab, upgradePanels, contentHolder, captionTexts,
                         captionKeys, upgradeOn, upgradeOff, openClip)

  std::vector<Ref<UpgradeElement>> elements;
  Ref<GameObject> activeUpgradePanel;
  Ref<UpgradeElement> currentElement;
  double maxWaitTime = 0;
  int currentWorldIndex = 0;

  static UpgradePanelState* Find();

  void OnClickElement(int elementID);
  void OnClickUpgrade();
  // Starts the chosen tile's step once it is paid for (also run by the not-enough-coins panel).
  void Upgrade();
  void OnClickFinish();
  void OnClickWatchAd();
  void OnClickClose();
  UpgradeElement* GetElement(int elementID) const;
  UpgradeElement* SelectElementWithId(int id);
  // The gem price of finishing the chosen tile, fixed when it was selected.
  int FinishPrice() const { return finishGems_; }
  // Whether the video offer is showing.
  bool OffersVideo() const;
  // A tile whose upgrade completed: the screen follows if it is the chosen one.
  void OnElementCompleted(UpgradeElement& element);

  void OnEnter() override;
  void OnExit() override;
  void Update() override;

 private:
  void BuildLayout(int chapter);
  void FillStat(const std::string& key, const std::string& fallback, StatType icon, const std::vector<float>& values,
                int level, int maxLevel);
  void ShowSelection();
  void SetCaptions();
  std::string IconFor(StatType type) const;
  int finishGems_ = 0;
  bool leaving_ = false;
  bool adShown_ = false;
};

}  // namespace hotel
