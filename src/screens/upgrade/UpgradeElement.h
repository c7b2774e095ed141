#pragma once
#include <string>
#include <vector>

#include "data/HotelData.h"
#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/upgrade/UpgradeRules.h"

namespace hotel {

class UpgradePanelState;

// One item's tile on the upgrade screen: its picture for its level, stars for the
// levels it can reach, its lock, the recommendation badge and the pending clock. The
// upgrade itself runs in upgrade_rules on the saved stamp; the tile only watches it.
class UpgradeElement : public Component {
 public:
  int elementID = 0;  // place among the sibling tiles, taken when it starts
  int id = 0;
  IdType idType = IdType::Machine;
  std::vector<int> additionalIds;      // upgraded together with this item, in order
  std::vector<int> additionalIdTypes;  // their IdType numbers
  Ref<GameObject> pendingPanel;
  Ref<Text> elementName, unlockText;
  Ref<Image> background, elementIcon;
  std::string upgradeBoxOff = "roundrect";
  Color boxOn{1, 1, 1, 1};
  Color boxOff{0.78f, 0.78f, 0.8f, 1};
  Color iconOn{1, 1, 1, 1};
  Color iconOff{0.35f, 0.35f, 0.38f, 0.6f};
  std::vector<std::string> elementSprites;  // the item's picture per level
  std::vector<Ref<GameObject>> upgradeStars, upgradeLevels;
  Ref<GameObject> selection, nameBackground, recommmend;

  HOTEL_FIELDS(id, idType, additionalIds, additionalIdTypes, pendingPanel, elementName, unlockText, background,
               elementIcon, upgradeBoxOff, boxOn, boxOff, iconOn, iconOff, elementSprites, upgradeStars, upgradeLevels,
               selection, nameBackground, recommmend)

  float waitTime = 0;  // seconds left of the pending upgrade; 0 or less when none
  bool isUnlocked = false;

  const ItemData* Data() const { return upgrade_rules::Item(id); }
  // min(length of the prices, number of pictures); 1 for an unknown item.
  int MaxLevel() const;
  std::string ElementName() const;
  int Level() const { return upgrade_rules::Level(id); }

  void OnClick();
  void InitiateElement();
  void Select(bool active);
  // Follows the saved stamp: the time left, and the completion once it is due.
  void Tick(double now);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  UpgradePanelState* Panel() const;
  bool started_ = false;
};

}  // namespace hotel
