#pragma once
#include <string>
#include <vector>

#include "core/IMessageHandle.h"
#include "data/LevelData.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/Template.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenState.h"
#include "platform/ui/Text.h"

namespace hotel {

class CustomerFactory;
class GameController;

// The heads-up display while the level runs: clock, guests left, objective bar,
// failure conditions, the pause button and the two in-level boost effects. Its first
// showing starts the level's session.
class PlayState : public ScreenState, public IMessageHandle {
 public:
  // Real time the objective counter takes to count up to a new gain.
  static constexpr double kRollSeconds = 0.5;

  // The objective bar's mask: child 0 the partial bar, child 1 the full bar.
  Ref<GameObject> mask;
  Ref<Image> objectiveIcon;
  std::vector<std::string> objectiveSprites;  // by objective id
  Ref<Text> objective;                        // the target number
  Ref<Text> objectiveProgress;                // the gain so far
  std::vector<Ref<GameObject>> conditions;    // marker i for condition id i
  Ref<Text> timeCountDown;
  Ref<Text> customerCountDown;
  Ref<RectTransform> clockHand;
  Ref<Image> clockForeground;  // radial fill of the time used
  Ref<GameObject> pauseBtn;
  AudioClip objtiveCompletedClip;
  AudioClip useItemClip;
  Ref<Template> candyProp;
  Ref<Template> hatProp;
  // The object holding the assistant's hand display; unset: every hand slot's object.
  Ref<GameObject> handSlots;

  HOTEL_FIELDS_WITH_BASE(ScreenState, mask, objectiveIcon, objectiveSprites, objective, objectiveProgress, conditions,
                         timeCountDown, customerCountDown, clockHand, clockForeground, pauseBtn, objtiveCompletedClip,
                         useItemClip, candyProp, hatProp, handSlots)

  // Set while shown.
  Ref<GameController> gameController;
  Ref<CustomerFactory> customerFactory;
  LevelData currentLevel;
  float originMaskWidth = 0;
  float originMaskHeight = 0;
  double timeStamp = 0;    // game time of the last refresh
  bool isPlaying = false;  // this screen started the session

  void OnClickPause();
  // The in-level effects; each acts only while the boost's stock is above
  // `requirement` (the second chance passes -1: always, for free).
  void OnClickCandyBtn(int requirement);
  void OnClickMagicBtn(int requirement);
  // OnCompleteTutorial: the pause button shows.
  void Handle(const Message& message) override;

  // Clock, guests left and objective from the session now.
  void Refresh();
  // The time left as a clock text ("01:05"), whole seconds, never below zero.
  static std::string ClockText(float remainSeconds);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnEnter() override;
  void OnExit() override;

 private:
  void ShowHands(bool visible);
  std::vector<Ref<GameObject>> handObjects_;
  bool maskMeasured_ = false;
  // The objective counter counts up to the gain instead of jumping to it.
  void RollCounter();
  float shownGain_ = 0;
  float rollFrom_ = 0;
  double rollStart_ = 0;
  int gainTarget_ = 0;
};

}  // namespace hotel
