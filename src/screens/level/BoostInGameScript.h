#pragma once
#include <string>

#include "core/IMessageHandle.h"
#include "data/BoostData.h"
#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/Template.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Text.h"

namespace hotel {

// An in-level boost button (Magic, Candy): shows the stock, uses one per tap, and
// opens the purchase panel over the frozen level when none is left. The effect itself
// is the HUD's, bound to the same button before this one in the scene data.
class BoostInGameScript : public Component, public IMessageHandle {
 public:
  // The boost used (scene files name it "boostType": "type" names the component).
  BoostType boostType = BoostType::Magic;
  AudioClip audioClip;
  Ref<Text> count;  // the stock label
  Ref<Template> buyBoostPanel;
  int size = 30;  // the label's font size

  HOTEL_FIELDS(boostType, audioClip, count, buyBoostPanel, size)

  // The stock label: "+" for none, "99+" above 100, else the number.
  static std::string StockLabel(int stock);
  int Stock() const;

  void OnClick();
  void Refresh();

  // OnDataChange.
  void Handle(const Message& message) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hotel
