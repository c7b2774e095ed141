/*
 * Produces stock in timed batches. The level's start begins the first countdown, Update runs it
 * down, and CompleteWork fills the display. Each item taken in Work starts the countdown afresh.
 */
#include "machines/WaterMachine.h"

#include "gameplay/AssistantCharacter.h"
#include "gameplay/RoundClockController.h"
#include "platform/GameObject.h"

namespace hotel {
namespace {
constexpr double kTickSeconds = 1.0;
}

void WaterMachine::OnEnable() {
  SubscribeLevelMessages();
  if (!SetUpUnlock()) return;
  ClearStock();
  SetUpDisplay();
  // The skin waits for the animation to have set itself up.
  StartRoutine(AfterRealtime(RealSeconds(0.1), [this] { ApplySkin(); }));
}

void WaterMachine::OnLevelStart() {
  state = MachineStates::Working;
  PlayMachineAnimation("Work");
  UpdateWorkDuration();
  // Must follow UpdateWorkDuration, or the first batch would run on the old duration.
  timeRemain = workDuration;
  ShowSmoke(true);
  StartUpgradeEffectIfFlagged(true);
}

void WaterMachine::Update() {
  if (!isPlaying || state != MachineStates::Working) return;
  if (CountDownWork(true)) CompleteWork();
}

void WaterMachine::CompleteWork() {
  FinishBatch();
  if (GameObject* t = tick.Get()) {
    t->SetActive(true);
    StartRoutine(AfterGameTime(GameSeconds(kTickSeconds), [ref = Ref<GameObject>(t)] {
      // The tick may be destroyed within that second, so a reference is captured and tested
      // instead of the raw pointer.
      if (ref) ref->SetActive(false);
    }));
  }
  FillStock();
  Send(Message(PellMessageType::OnDataChange));
}

void WaterMachine::OnMachineSelect() {
  if (!CanAcceptTap()) return;
  QueueTask(Precheck(&WaterMachine::CanHold), 0);
}

void WaterMachine::Work() {
  ShowSmoke(true);
  AssistantCharacter* a = character.Get();
  if (StockCount() > 0 && a && a->CanHoldItem()) {
    SendLegitAction(&gameObject());
    HandStockItem(a, true);
    // Production restarts even while items remain. FillStock replaces leftovers instead of adding
    // to them: with a maxFood of 3, taking one leaves 2, and the next batch makes 3, not 5.
    state = MachineStates::Working;
    PlayMachineAnimation("Work");
    timeRemain = workDuration;
    isWorkDone = true;
    return;
  }
  // An empty stock is reported as still working, whatever the assistant carries.
  StartRoutine(Refusal(StockCount() > 0 ? BubbleType::FULLHAND : BubbleType::WORKING));
}

Routine WaterMachine::Refusal(BubbleType type) {
  isWorkDone = false;
  RefuseWork(type, 0);
  co_await WaitSeconds(GameSeconds(1));
  // The smoke belongs to a production under way only.
  if (state != MachineStates::Working) ShowSmoke(false);
  isWorkDone = true;
}

}  // namespace hotel
