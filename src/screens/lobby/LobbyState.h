#pragma once
#include <optional>
#include <string>
#include <vector>

#include "data/LevelData.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/Routine.h"
#include "platform/Template.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenState.h"
#include "platform/ui/ScreenStateMachine.h"
#include "platform/ui/Text.h"

namespace hotel {

class LobbyEffect;
class ScreenStateMachine;
struct BoxReward;

// The buttons a player (or the simulator) presses in the "Menu" scene, by object path
// (the full list is in scripts/make_menu_scene.py, which writes the scene):
//   LobbyCanvas/LobbyStates/LobbyState/PlayButton            the next level
//   LobbyCanvas/LobbyStates/LobbyState/HotelButton           hotel selection
//   CurrencyCanvas/CurrencyBar/EnergyPanel/PlusButton        the refill panel
//   SubCanvas/PlayPanelState/Panel/PlayButton                play (takes a heart)
//   SubCanvas/PlayPanelState/Panel/Boosts/MoveSpeed|WorkSpeed|DoubleCoin
//   SubCanvas/RefillEnergyState/Panel/GemButton, .../CloseButton
//   SubCanvas/SelectHotelState/Panel/Hotels/Hotel<N>, .../CloseButton
//   SubCanvas/NewHotelState/Panel/ContinueButton, SubCanvas/ComingSoonState/Panel/OkButton
//   PopupCanvas/Popups/RewardPanel/Views/Opened/Panel/ClaimButton   a reward (the progress box)
//   SubCanvas/DailyRewardState/Panel/ClaimButton, SubCanvas/FreeGemState/Panel/WatchButton
//   SubCanvas/<screen>/Panel/OkButton                        closes a coming-soon screen
//
// The lobby between levels: the shown hotel's map, the play button with the next
// level's number, the currency bar, the side buttons and the progress box. When it
// comes up it catches the hearts up, pays the level just won and shows the pop-ups
// that are due, one at a time. Pop-up screens open on the "SubCanvas" machine.
class LobbyState : public ScreenState {
 public:
  static constexpr double kFreezeGuardSeconds = 3;  // real time
  static constexpr double kFogSeconds = 0.667;      // real time, each half of a fog change
  static constexpr double kFogDelay = 0.1;
  static constexpr double kStepSeconds = 0.1;  // between the pop-up sequence's steps
  static constexpr double kRewardStartSeconds = 0.8;
  static constexpr double kRewardShowSeconds = 2;
  static constexpr int kDirectPlayLevels = 6;   // fewer passed levels: play without the panel
  static constexpr int kFreeGemLevels = 5;      // more passed levels show the free-gem button
  static constexpr int kHotelButtonLevels = 8;  // more passed levels show hotel selection

  // The hotel whose map is shown; other screens read it.
  static inline int worldIndex = 1;

  std::vector<Ref<Template>> worlds;  // one map per hotel, in hotel order
  Ref<GameObject> worldCanvas;
  Ref<Text> levelText;
  Ref<Button> playBtn;
  std::vector<std::string> playIcons;  // by difficulty
  std::vector<Color> playColors;       // by difficulty
  Ref<Text> progressNumber;
  Ref<ScreenStateMachine> subStateMachine;
  Ref<GameObject> fog;
  Ref<GameObject> blockRayCast;
  Ref<GameObject> switchWorldBtn, upgradeBtn, freeGemBtn, houseAdIcon, newVerNoti;
  Ref<GameObject> leftSideBtns, leftSideArrowUp, leftSideArrowDown, leftSideBg;
  Ref<Template> popupHolder;
  Ref<Template> autoChangeWorld;
  Ref<Template> suggestPlayTut;
  Ref<GameObject> popupLayer;  // where queued pop-ups and panels are created
  Ref<Template> messagePopup;  // the short note of what the level paid
  AudioClip musicClip;

  HOTEL_FIELDS_WITH_BASE(ScreenState, worlds, worldCanvas, levelText, playBtn, playIcons, playColors, progressNumber,
                         subStateMachine, fog, blockRayCast, switchWorldBtn, upgradeBtn, freeGemBtn, houseAdIcon,
                         newVerNoti, leftSideBtns, leftSideArrowUp, leftSideArrowDown, leftSideBg, popupHolder,
                         autoChangeWorld, suggestPlayTut, popupLayer, messagePopup, musicClip)

  // The lobby of the loaded scenes, or null.
  static LobbyState* Find();

  // The shown map, or null.
  GameObject* activeZone() const { return activeZone_.Get(); }
  // The level reward pays once and then runs its display.
  bool RewardRunning() const { return rewardRunning_; }

  void OnClickPlay();
  void OnClickUpgrade();
  void OnClickSetting();
  void OnClickChangeWorld();
  void OnClickFreeGem();
  void OnClickEvents();
  void OnClickRewards();

  void SetUIActive(bool active);
  void ChangeWorld(int index);
  void ChangeWorldWithDelay(int index);
  void ChangeStateWithFogEffect(const std::string& subState);
  void UpdatePlayButtonImage(bool active);
  // The queued placeholder pop-up; its `onStart` runs when the queue shows it.
  GameObject* SpawnPopupHolder(std::function<void()> onStart);

  // The pop-up sequence's steps.
  void SpawnDelayReward();
  void SpawnNewHotelPanel();
  void SpawnChangeWorld();
  void SpawnTutorialMenu();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void CatchUpEnergy();
  void RefreshSideButtons();
  void StartPopupSequence();
  void CheckForInactive(double initStamp);
  void OpenSub(const std::string& state);
  static Routine FreezeGuard(Ref<LobbyState> self);
  static Routine PopupSequence(Ref<LobbyState> self);
  static Routine DelayReward(Ref<LobbyState> self, LevelData passed, int coins, int coinsBefore,
                             std::optional<BoxReward> box);
  static Routine FogState(Ref<LobbyState> self, std::string subState);
  static Routine FogWorld(Ref<LobbyState> self, int index);
  static Routine SideArrows(Ref<LobbyState> self);
  static Routine Inactive(Ref<LobbyState> self, double initStamp);

  Ref<GameObject> activeZone_;
  Ref<LobbyEffect> lobbyEffect_;
  RoutineHandle sequence_;
  RoutineHandle inactive_;
  float inactiveTimeStamp_ = 0;
  bool uiActive_ = true;
  bool rewardRunning_ = false;
};

}  // namespace hotel
