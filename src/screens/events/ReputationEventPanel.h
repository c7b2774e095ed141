#pragma once
#include <string>
#include <vector>

#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenState.h"
#include "platform/ui/Text.h"

namespace hotel {

struct EventProgress;
class ReputationEvent;

// The reputation event's panel ("EventState"): the win streak on a bar, the stars whose
// rewards are in, the three reward buttons, the time left. A star earned and not yet
// collected pays from here. For a hotel whose event has not opened (or is over) it
// says so instead.
class ReputationEventPanel : public ScreenState {
 public:
  static constexpr double kStartSeconds = 0.05;     // real time
  static constexpr double kStarMoveSeconds = 0.35;  // real time, before the star moves
  static constexpr double kHighlightSeconds = 0.2;
  static constexpr double kRewardOpenSeconds = 0.667;
  static constexpr double kCloseSeconds = 0.25;
  static constexpr double kPlaySeconds = 0.2;
  static constexpr float kBarStep = 0.061f;  // bar fill per win; full from 15 on

  int eventId = 300001;
  Ref<GameObject> openView, closedView;
  Ref<Text> title, closedText, countdown, progressText, hint;
  Ref<Image> progressFill;
  std::vector<Ref<GameObject>> stars;
  std::vector<Ref<GameObject>> rewardButtons;
  std::vector<Ref<GameObject>> rewardHighlights;
  std::vector<Ref<GameObject>> rewardBoxes;
  Ref<GameObject> starAnimation, highlightParticle;
  Ref<GameObject> popupHolder;  // the queue's placeholder while shown by itself

  std::vector<Ref<Text>> labels;  // fixed texts, by labelKeys
  std::vector<std::string> labelKeys;
  HOTEL_FIELDS_WITH_BASE(ScreenState, labels, labelKeys, eventId, openView, closedView, title, closedText, countdown,
                         progressText, hint, progressFill, stars, rewardButtons, rewardHighlights, rewardBoxes,
                         starAnimation, highlightParticle, popupHolder)

  // Which event the next opening shows (0: the shown hotel's).
  static int& Requested();

  void InitPanel(int id);
  void OnClickCloseBtn();
  void OnClickPlay();
  void OnClickTutorial();
  void OnClickRewardBox(int id);
  // Pays star `rewardIndex` (1-based) through the reward panel, once.
  void ReceiveReward(int rewardIndex);
  void UpdateRewardButtons();
  // "2d 05h", "3h 07m", "09m", or the localised "ended".
  static std::string CountdownText(double secondsLeft);

  void OnEnter() override;
  void OnExit() override;

 private:
  const EventProgress* Record() const;
  void Leave(double delay, bool thenPlay);
  static Routine StartLater(Ref<ReputationEventPanel> self);
  static Routine Countdown(Ref<ReputationEventPanel> self);
  static Routine Receive(Ref<ReputationEventPanel> self, int rewardIndex);
  static Routine LeaveLater(Ref<ReputationEventPanel> self, double delay, bool thenPlay);
  RoutineHandle countdown_;
  bool receiving_ = false;
  int dueStar_ = 0;  // the star the opening pays, until its payment starts
  bool leaving_ = false;
};

}  // namespace hotel
