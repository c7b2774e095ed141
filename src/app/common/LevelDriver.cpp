#include "app/common/LevelDriver.h"

#include "app/common/LevelRunner.h"
#include "app/common/TutorialTaps.h"
#include "core/GameController.h"

namespace hotel::app {
namespace {

// Real seconds after which a level whose screens never started it is started directly.
constexpr double kScreenlessStart = 10;
// Frames an answer to the second chance has to take effect before it counts as declined.
constexpr int kAnswerFrames = 30;

}  // namespace

void LevelDriver::SetPlayer(Player* player) {
  player_ = player;
  make_ = nullptr;
  owned_.reset();
}

void LevelDriver::SetPlayerFactory(std::function<std::unique_ptr<Player>()> make) {
  player_ = nullptr;
  make_ = std::move(make);
  owned_.reset();
  session_.Reset();
}

void LevelDriver::OnInput() {
  GameController* s = GameController::TryInstance();
  if (s && session_.Get() != s) {
    session_ = s;
    startBy_ = Time::realtimeSinceStartup() + kScreenlessStart;
    answeredFrames_ = -1;
    if (make_) owned_ = make_();
  }
  if (!owned_ && make_) owned_ = make_();
  Player* player = CurrentPlayer();
  if (player) player->OnAnyFrame(runner_);
  if (player) CloseUnansweredTutorial(runner_, *player);
  if (!s) return;
  using Phase = GameController::Phase;
  // The level starts the way the game starts it: the target screen closes and the HUD's
  // first showing starts the session. A scene without screens is started directly.
  if (s->phase() == Phase::NotStarted && (!s->mainStateMachine || Time::realtimeSinceStartup() > startBy_))
    s->StartGameLoop();
  if (s->phase() == Phase::Playing && player) player->OnFrame(runner_);
  if (s->phase() == Phase::WaitingSecondChance && s->waitForSecondChance && runner_.SecondChanceShown()) {
    if (!player) {
      // A person answers the screen; without screens nobody can, and the offer lapses.
      if (!s->subStateMachine) s->OnPlayerCloseSecondChancePanel();
      return;
    }
    if (answeredFrames_ < 0) answeredFrames_ = player->AnswerSecondChance(runner_) ? 0 : -1;
    // A second-chance screen that nobody answers is declined; so is one whose answer
    // did not take (a gem button without the gems).
    if (answeredFrames_ < 0 || ++answeredFrames_ > kAnswerFrames) runner_.DeclineSecondChance();
  } else if (s->phase() != Phase::WaitingSecondChance) {
    answeredFrames_ = -1;
  }
}

}  // namespace hotel::app
