/*
 * Runs one level as a coroutine: GameLoop awaits GameStart, then repeats GamePlay until the level
 * is won or given up, and finishes with GameEnd. The counters for gains, lost guests and waste are
 * read each frame to decide when a round stops. Between rounds the loop freezes game time and
 * waits on waitForSecondChance, which the second-chance methods clear. Other systems hear of each
 * stage through the message bus.
 */
#include "core/GameController.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "data/LevelRules.h"

#include "core/MessageManager.h"
#include "data/DataController.h"
#include "data/LevelDataController.h"
#include "gameplay/CustomerFactory.h"
#include "platform/Analytics.h"
#include "platform/GameObject.h"
#include "platform/ui/ScreenStateMachine.h"

namespace hotel {
namespace {

void Send(PellMessageType type) {
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(type));
}

void Send(PellMessageType type, std::any item) {
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(type, {std::move(item)}));
}

void Change(const Ref<ScreenStateMachine>& machine, const std::string& state) {
  if (machine) machine->ChangeState(state);
}

}  // namespace

void GameController::OnEnable() {
  // A copy, so the level's rules here stay the same if the controller moves on to another level.
  if (auto* levels = LevelDataController::TryInstance(); levels && levels->currentLevel)
    currentLevel = *levels->currentLevel;
}

void GameController::Start() {
  Analytics::LogLevelStart(
      {{"hotellevel", std::to_string(currentLevel.chapter) + "_" + std::to_string(currentLevel.id)}});
}

void GameController::OnDisable() { Send(PellMessageType::OnChangeScene); }

float GameController::TotalTime() const { return static_cast<float>(currentLevel.limitTime + bonusTime); }

// With a limit of 60, a bonus of 30 and a start at 10, time 75 leaves 25 seconds. It goes below
// zero once the time is up.
float GameController::RemainTime() const { return startTimeStamp + TotalTime() - static_cast<float>(Time::time()); }

int GameController::TotalCustomers() const { return static_cast<int>(currentLevel.customers.size()) + bonusCustomer; }

int GameController::TotalConditions() const { return static_cast<int>(currentLevel.conditions.size()); }

int GameController::GetObjectiveGain() const {
  switch (static_cast<ObjectiveKind>(currentLevel.objectiveId)) {
    case ObjectiveKind::Coins:
      return coinGain;
    case ObjectiveKind::Likes:
      return likeGain;
    case ObjectiveKind::HappyGuests:
      return happyGain;
    case ObjectiveKind::GuestsServed:
      return servedGain;
  }
  // An unknown objective id counts as no gain, so a level with a positive objective cannot be won
  // by it.
  return 0;
}

bool GameController::LimitReach() const {
  if (RemainTime() <= 0) return true;
  auto* factory = CustomerFactory::TryInstance();
  return factory && factory->totalCompletedCustomer >= TotalCustomers();
}

// Not a pure test: it also records the violated condition in violatedId. An unknown condition
// leaves the counter at 0 and so is never violated.
bool GameController::IsConditionViolate() {
  bool violated = false;
  for (int condition : currentLevel.conditions) {
    int counter = 0;
    switch (static_cast<ConditionKind>(condition)) {
      case ConditionKind::NobodyWalksOut:
        counter = guestOut;
        break;
      case ConditionKind::NothingThrownAway:
        counter = throwCount;
        break;
      case ConditionKind::EveryOrderServed:
        counter = noServeCount;
        break;
    }
    if (counter > 0) {
      violatedId = condition;  // the last violated one in list order stays
      violated = true;
    }
  }
  return violated;
}

void GameController::StartGameLoop() {
  if (loopStarted_) return;
  loopStarted_ = true;
  StartRoutine(GameLoop());
}

// Forgives broken conditions only; the clock and the guest total stay as they are.
void GameController::SecondChance() {
  guestOut = 0;
  throwCount = 0;
  noServeCount = 0;
  waitForSecondChance = false;
}

// Raises both totals that LimitReach tests: after 20 of 20 guests, 3 more make it 20 of 23 and
// play can go on if time remains.
void GameController::AddCustomerAndTime(int totalCustomer, int totalTime) {
  bonusCustomer += totalCustomer;
  bonusTime += totalTime;
  if (auto* factory = CustomerFactory::Instance()) factory->SpawnCustomers(totalCustomer);
  // Real time is needed here, as GameLoop has set the time scale to 0 while it waits for this
  // flag.
  StartRoutine(AfterRealtime(RealSeconds(0.25), [this] { waitForSecondChance = false; }));
}

void GameController::OnPlayerCloseSecondChancePanel() { waitForSecondChance = false; }

Routine GameController::GameStart() {
  if (auto* levels = LevelDataController::TryInstance()) {
    // Walks a copy, so a change to the controller's list while boosts are used cannot upset the
    // loop.
    for (BoostType boost : std::vector(levels->boosts)) {
      if (auto* data = DataController::TryInstance()) data->UseBoost(static_cast<int>(boost));
      Analytics::LogEvent("booster_use", {{"name", std::to_string(static_cast<int>(boost))}});
    }
  }
  // Set once per level, not per round: a retry goes on with the remaining time, and game time does
  // not pass during the freeze.
  startTimeStamp = static_cast<float>(Time::time());
  co_await NextFrame();
  if (auto* factory = CustomerFactory::Instance()) factory->StartSpawn();
  Send(PellMessageType::OnGameStart, currentLevel.conditions);
  Analytics::LogLevelStart();
  Analytics::TrackLevel("start", 0);
  Analytics::LogEvent("level_tracking", {{"action", "start"}});
}

// Plays one round. Meeting the objective does not end it; only the limit or a violated condition
// does. The sound flags are local, so a retry can play both sounds again.
Routine GameController::GamePlay() {
  bool timeOutPlayed = false;
  bool objectivePlayed = false;
  Send(PellMessageType::OnGamePlay);
  bool first = true;
  for (;;) {
    if (!first) {
      if (!timeOutPlayed && RemainTime() < 2) {
        timeOutPlayed = true;
        AudioOut::Play(timeOutClip);
      }
      if (!objectivePlayed && GetObjectiveGain() >= currentLevel.objective) {
        objectivePlayed = true;
        AudioOut::Play(objectiveGainClip);
      }
    }
    first = false;
    if (LimitReach() || IsConditionViolate()) {
      Send(PellMessageType::OnGamePause);
      co_return;
    }
    co_await NextFrame();
  }
}

Routine GameController::GameEnd() {
  phase_ = Phase::Ending;
  Send(PellMessageType::OnGameEnd);
  // The result is fixed before the two-second wait and kept in won_, so gains made during the wait
  // do not change it.
  const bool lost = GetObjectiveGain() < currentLevel.objective || IsConditionViolate();
  won_ = !lost;
  if (lost) {
    Send(PellMessageType::OnLoseGame, currentLevel);
  } else {
    Send(PellMessageType::OnWinGame, currentLevel);
    AudioOut::Play(endGameClip);
  }
  co_await WaitSeconds(GameSeconds(2));
  // Fetched after the wait, because a pointer held across a suspension could outlive its object.
  auto* data = DataController::TryInstance();
  GameData* save = data && data->gameData ? &*data->gameData : nullptr;
  if (won_) {
    auto* levels = LevelDataController::TryInstance();
    const LevelData* latest = levels ? levels->GetLatestLevel() : nullptr;
    const LevelState* state = save ? save->GetLevel(currentLevel.chapter, currentLevel.id) : nullptr;
    // Reports how many tries the first win took, so two losses give 3. The sum is made in 64 bits
    // and capped to avoid int overflow, and must come before lostCount is cleared below.
    if (latest && latest->chapter == currentLevel.chapter && state && state->level == 0)
      Analytics::TrackLevel("firstwin", static_cast<int>(std::min<std::int64_t>(
                                            (save ? save->lostCount : 0) + std::int64_t{1}, INT32_MAX)));
    Analytics::LogEvent("first_win");
    Change(mainStateMachine, "WinState");
    if (save) save->lostCount = 0;
  } else {
    Change(mainStateMachine, "LoseState");
    if (save) save->CountLoss();
  }
  // Saved last, so the new loss count goes into the save.
  if (data) data->SaveData();
  Analytics::LogLevelEnd();
  phase_ = Phase::Over;
}

Routine GameController::GameLoop() {
  phase_ = Phase::Starting;
  co_await GameStart();
  for (;;) {
    phase_ = Phase::Playing;
    co_await GamePlay();
    if (GetObjectiveGain() >= currentLevel.objective && !IsConditionViolate()) break;
    if (LimitReach() || IsConditionViolate()) ++retryCount;
    Time::SetTimeScale(0);
    phase_ = Phase::Violation;
    Change(subStateMachine, "ViolateState");
    // A wait in game time would never end at time scale 0.
    co_await WaitRealtime(RealSeconds(3));
    // The video offer stays hidden while no ad source exists.
    Change(subStateMachine, "SecondChanceState");
    // Polled below until the player accepts or closes the offer.
    waitForSecondChance = true;
    phase_ = Phase::WaitingSecondChance;
    while (waitForSecondChance) co_await WaitRealtime(RealSeconds(0.1));
    // Restored before GameEnd as well, whose two-second wait runs on game time.
    Time::SetTimeScale(1);
    // The same tests tell the player's answer: an accepted offer has removed the cause of the
    // stop, while a closed panel leaves it and ends the level. A retryCount of 6 ends it either
    // way.
    if (LimitReach() || IsConditionViolate() || retryCount >= 6) break;
  }
  co_await GameEnd();
}

}  // namespace hotel
