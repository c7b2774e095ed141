#pragma once
#include <string>

#include "core/IMessageHandle.h"
#include "data/BoostData.h"
#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/Template.h"
#include "platform/anim/SkeletonAnimation.h"

namespace hotel {

class PauseState;

// A boost picker: chooses one of the boosts that act for the rest of the level (or
// opens the purchase panel when none is in stock). Its children: 0 the stock label,
// 1 shown only once the boost is unlocked, 2 the selected mark. The picker's own image
// shows its disabled, selected or default look.
class BoostScript : public Component, public IMessageHandle {
 public:
  // The boost picked (scene files name it "boostType": "type" names the component).
  BoostType boostType = BoostType::MoveSpeed;
  // This level's boost is paid for and can no longer be dropped.
  bool isLocked = false;
  Ref<GameObject> effect;  // shown while selected
  std::string disabledSprite;
  std::string selectedSprite;
  std::string defaultSprite;
  Ref<SkeletonAnimation> skeleton;
  Ref<PauseState> boostState;  // set only on the pause screen's pickers
  Ref<Template> buyBoostPanel;
  Ref<Template> boostTutorial;
  Ref<Template> messagePopup;

  HOTEL_FIELDS(boostType, effect, disabledSprite, selectedSprite, defaultSprite, skeleton, boostState, buyBoostPanel,
               boostTutorial, messagePopup)

  void OnClick();
  // In the list of boosts chosen for the level.
  bool IsSelected() const;
  bool IsUnlocked() const;
  int Stock() const;
  void Refresh();

  // OnDataChange.
  void Handle(const Message& message) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hotel
