#pragma once
#include "data/LevelData.h"
#include "platform/Singleton.h"
#include "platform/audio/AudioClip.h"

namespace hotel {

class ScreenStateMachine;

// Runs one level: its clock, objective and failure counters, the play phases, the
// violation and second-chance stops, and the end. Lives in the level scene only.
class GameController : public Singleton<GameController> {
 public:
  AudioClip timeOutClip, objectiveGainClip, endGameClip;
  Ref<ScreenStateMachine> mainStateMachine;  // "WinState", "LoseState"
  Ref<ScreenStateMachine> subStateMachine;   // "ViolateState", "SecondChanceState", "AdsSecondChanceState"

  int coinGain = 0;
  int likeGain = 0;
  int happyGain = 0;
  int servedGain = 0;
  int guestOut = 0;
  int throwCount = 0;
  int noServeCount = 0;
  int violatedId = 0;
  int retryCount = 0;
  int bonusCustomer = 0;
  int bonusTime = 0;
  float startTimeStamp = 0;
  bool waitForSecondChance = false;
  LevelData currentLevel;

  float RemainTime() const;
  float TotalTime() const;
  int TotalCustomers() const;
  int TotalConditions() const;
  int GetObjectiveGain() const;
  bool LimitReach() const;
  bool IsConditionViolate();

  void StartGameLoop();
  void SecondChance();
  void AddCustomerAndTime(int totalCustomer, int totalTime);
  void OnPlayerCloseSecondChancePanel();

  // Where the session stands, for screens, the simulator and tests.
  enum class Phase { NotStarted, Starting, Playing, Violation, WaitingSecondChance, Ending, Over };
  Phase phase() const { return phase_; }
  bool won() const { return won_; }

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  HOTEL_FIELDS(timeOutClip, objectiveGainClip, endGameClip, mainStateMachine, subStateMachine)

 private:
  Routine GameLoop();
  Routine GameStart();
  Routine GamePlay();
  Routine GameEnd();
  Phase phase_ = Phase::NotStarted;
  bool won_ = false;
  bool loopStarted_ = false;
};

}  // namespace hotel
