/*
 * Gives the machines their shared life cycle: unlock check, level messages, assistant tasks, timed
 * work and upgrade effect. A tap that passes CanAcceptTap can queue a move and a work command
 * through QueueTask; a machine's Work may then start ProcessWork, which counts timeRemain down
 * from workDuration and ends in FinishWork. Handle turns bus messages into hooks, and the default
 * OnLevelPlay settles workDuration and the clock in the same call that opens play. The assistant,
 * the data controllers and the engine may be absent, so they are tested where they are used.
 */
#include "machines/MachineBase.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/MessageManager.h"
#include "data/BoostData.h"
#include "data/DataController.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "data/LevelRules.h"
#include "data/PassHelperController.h"
#include "gameplay/CommandIndexTag.h"
#include "gameplay/Food.h"
#include "gameplay/FoodFactory.h"
#include "gameplay/RoundClockController.h"
#include "gameplay/TimedDestroy.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStorage.h"
#include "platform/Log.h"
#include "platform/anim/Tween.h"

namespace hotel {
namespace {

// The machine's component type as scene files name it ("KebabMachine").
std::string KindName(const MachineBase& machine) {
  int status = 0;
  // The demangler allocates the returned text with malloc, so it is copied into name and released
  // with free, which accepts null. Cutting through the last "::" turns "hotel::KebabMachine" into
  // "KebabMachine".
  char* demangled = abi::__cxa_demangle(typeid(machine).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : typeid(machine).name();
  std::free(demangled);
  if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

}  // namespace
std::string MachineBase::UpgradeFlagKey(int itemId) { return std::to_string(itemId); }

const MachineData* MachineBase::Record() const {
  auto* hotels = HotelDataController::TryInstance();
  return hotels ? hotels->GetMachineDataById(id) : nullptr;
}

int MachineBase::Level() const {
  auto* data = DataController::TryInstance();
  if (!data || !data->gameData) return 1;
  return std::max(1, data->GetItemLevel(id));
}

void MachineBase::SubscribeLevelMessages() {
  messages.Subscribe({PellMessageType::OnGamePlay, PellMessageType::OnGamePause, PellMessageType::OnGameEnd,
                      PellMessageType::OnGameStart});
}

void MachineBase::Send(const Message& message) {
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(message);
}

void MachineBase::SendLegitAction(GameObject* subject) {
  if (subject) Send(Message(PellMessageType::OnDoneLegitAction, {std::any(subject)}));
  else
    Send(Message(PellMessageType::OnDoneLegitAction));
}

bool MachineBase::UnlockedInCurrentLevel() const {
  const MachineData* md = Record();
  auto* levels = LevelDataController::TryInstance();
  // Missing data counts as unlocked, so a machine stays usable without tables or a current level.
  if (!md || !levels || !levels->currentLevel) return true;
  return levels->currentLevel->id >= md->unlock;
}

bool MachineBase::SetUpUnlock(bool readWorkTime) {
  const MachineData* md = Record();
  // A machine the tables do not know stays playable with its defaults.
  if (!md) Log::Warning("machine " + std::to_string(id) + " has no table record");
  isMachineUnlocked = UnlockedInCurrentLevel();
  auto* levels = LevelDataController::TryInstance();
  // Only the level whose id equals the unlock id raises the flag; later levels leave it alone. The
  // effect itself waits for a level start message.
  if (md && levels && levels->currentLevel && levels->currentLevel->id == md->unlock) SetUpgradeFlag(1);
  ShowLockLooks(isMachineUnlocked);
  // Levels count from 1, so level 3 reads workTimes[2]. A shorter array keeps the present
  // workDurationBase.
  if (isMachineUnlocked && readWorkTime && md) workDurationBase = AtLevel(md->workTimes, Level(), workDurationBase);
  return isMachineUnlocked;
}

void MachineBase::ShowLockLooks(bool unlocked) {
  if (GameObject* locked = gameObject().GetChild(0)) locked->SetActive(!unlocked);
  if (GameObject* open = gameObject().GetChild(1)) open->SetActive(unlocked);
}

int MachineBase::UpgradeFlag() const {
  if (!Engine::HasCurrent()) return -1;
  return Engine::Current().Storage().GetInt(UpgradeFlagKey(id), -1);
}

void MachineBase::SetUpgradeFlag(int value) {
  if (Engine::HasCurrent()) Engine::Current().Storage().SetInt(UpgradeFlagKey(id), value);
}

bool MachineBase::StartUpgradeEffectIfFlagged(bool clearNow) {
  if (UpgradeFlag() != 1) return false;
  if (clearNow) SetUpgradeFlag(0);
  // The argument is inverted so that the flag is cleared once: here at once, or by the routine
  // after its delay. A deferred clear leaves the flag at 1 if the routine is stopped first.
  StartRoutine(DelayUpgradeEffect(!clearNow));
  return true;
}

Routine MachineBase::DelayUpgradeEffect(bool clearFlagWhenPlayed) {
  co_await WaitSeconds(GameSeconds(0.25));
  if (clearFlagWhenPlayed) SetUpgradeFlag(0);
  SpawnEffect(upgradeBurst, transform().position(), 1.0f);
  ScalePulse(transform().localScale);
}

// The scale comes in by value, so the last tween returns to the size read before the pulse began,
// not to one already stretched.
void MachineBase::ScalePulse(Vec3 s) {
  GameObject* self = &gameObject();
  Tween::ScaleTo(self, s * 1.15f, 0.15f).SetEase(Ease::OutQuad);
  Tween::ScaleTo(self, s * 0.93f, 0.2f).SetDelay(0.15f).SetEase(Ease::InOutQuad);
  Tween::ScaleTo(self, s, 0.15f).SetDelay(0.3f).SetEase(Ease::InQuad);
}

void MachineBase::UpdateWorkDuration() {
  float helperFactor = 1;
  if (const HelperData* h = level_rules::CurrentHelper())
    helperFactor = 1 - static_cast<float>(h->workTimeMult) / 100.0f;
  // Computed afresh from the base, so repeated calls do not compound the reductions. A base of 2,
  // no boost (multiplier 1) and a workTimeMult of 25 give 2 * 1 * 0.75 = 1.5.
  workDuration = workDurationBase * level_rules::WorkTimeMultiplier() * helperFactor;
}

void MachineBase::ChangeClock() {
  // The old clock must be hidden before the reference moves on, or it could stay visible with
  // nothing here pointing to it.
  HideClock(workClock);
  workClock = level_rules::WorkTimeMultiplier() < 1 ? workClockBoost : workClockNormal;
}

void MachineBase::HideClock(const Ref<RoundClockController>& clock) {
  if (auto* c = clock.Get()) c->HideClock();
}

void MachineBase::Handle(const Message& message) {
  // The lock test covers other message types too, so a locked machine that does not listen misses
  // OnOtherMessage as well as the level hooks.
  if (!isMachineUnlocked && !ListensWhileLocked()) return;
  switch (message.type) {
    case PellMessageType::OnGameStart:
      OnLevelStart();
      break;
    case PellMessageType::OnGamePlay:
      OnLevelPlay();
      break;
    case PellMessageType::OnGamePause:
      OnLevelPause();
      break;
    case PellMessageType::OnGameEnd:
      OnLevelEnd();
      break;
    default:
      OnOtherMessage(message);
      break;
  }
}

void MachineBase::OnLevelStart() {
  timeRemain = 0;
  StartUpgradeEffectIfFlagged(true);
}

void MachineBase::OnLevelPlay() {
  isPlaying = true;
  UpdateWorkDuration();
  ChangeClock();
}

void MachineBase::OnLevelPause() { isPlaying = false; }

void MachineBase::OnLevelEnd() {
  StopAllRoutines();
  // Stopping the routines cuts a running ProcessWork before its own HideClock, so the clock is
  // hidden here.
  HideClock(workClock);
}

bool MachineBase::CanAcceptTap() const {
  AssistantCharacter* a = character.Get();
  return a && a->CanAddCommand() && isPlaying && isMachineUnlocked;
}

Vec3 MachineBase::TargetPosition() const { return target ? target->transform.position() : transform().position(); }

void MachineBase::QueueTask(Vec3 destination, PrecheckDelegate precheck, int payLoad) {
  AssistantCharacter* a = character.Get();
  if (!a) return;
  CommandPtr move;
  if (precheck)
    move = MakeCommand<ConditionMoveCommand>(destination, std::move(precheck), payLoad, indexTag.Get());
  else
    move = MakeCommand<MoveCommand>(destination, indexTag.Get());
  // The move goes in first, so the assistant reaches the place before the work command runs. Both
  // are added after a single null test, while room for a task is checked earlier, by CanAcceptTap.
  a->AddCommand(std::move(move));
  a->AddCommand(MakeCommand<WorkCommand>(this));
}

void MachineBase::QueueTask(PrecheckDelegate precheck, int payLoad) {
  QueueTask(TargetPosition(), std::move(precheck), payLoad);
}

void MachineBase::RefuseWork(BubbleType type, int itemId) {
  AssistantCharacter* a = character.Get();
  if (!a) return;
  AudioOut::Play(a->errorHandClip);
  PlayAssistant(AssistantCharacter::FAIL);
  a->ThrowBubble(type, itemId);
}

void MachineBase::PlayAssistant(const std::string& animName) {
  AssistantCharacter* a = character.Get();
  if (!a) return;
  // Turned to the right (180 degrees) when the machine stands to its right.
  const bool faceRight = transform().position().x > a->transform().position().x;
  a->PlayAnimation(animName, faceRight);
  // The work's sound lasts while the assistant works here, and ends with the work.
  AudioOut::Stop(workSound_);
  workSound_ = 0;
  if (animName == AssistantCharacter::WORK) {
    if (workLoopClip.empty()) workLoopClip.name = "work_" + KindName(*this);
    workSound_ = AudioOut::Play(workLoopClip, true, workDuration);
  }
}

bool MachineBase::AssistantCanHold() const {
  AssistantCharacter* a = character.Get();
  return a && a->CanHoldItem();
}

bool MachineBase::AssistantHas(int itemId) const {
  AssistantCharacter* a = character.Get();
  return a && a->HaveItem(itemId);
}

bool MachineBase::GiveAssistantNewItem(int itemId) {
  AssistantCharacter* a = character.Get();
  auto* foods = FoodFactory::Instance();
  if (!a || !foods) return false;
  Food* food = foods->SpawnFoodById(itemId, &gameObject());
  if (!food) {
    Log::Warning("no item template with id " + std::to_string(itemId));
    return false;
  }
  // The item exists before the hand is checked, so a full hand must dispose of it or it would be
  // left at the machine.
  if (!a->CanHoldItem()) {
    food->DisposeFood();
    return false;
  }
  a->TakeItem(food);
  return true;
}

// isWorkDone is false from the start of the work until FinishWork has returned, so whoever sees it
// true finds the results in place. A failed precondition sets it back to true at once, with no
// animation or countdown. A workDuration of 0 skips the loop and finishes without waiting a frame.
Routine MachineBase::ProcessWork(std::function<bool()> precondition) {
  isWorkDone = false;
  if (precondition && !precondition()) {
    isWorkDone = true;
    co_return;
  }
  PlayAssistant(AssistantCharacter::WORK);
  timeRemain = workDuration;
  while (timeRemain > 0) {
    co_await NextFrame();
    CountDownWork(false);
  }
  HideClock(workClock);
  FinishWork();
  isWorkDone = true;
}

bool MachineBase::CountDownWork(bool byItself) {
  timeRemain -= Time::deltaTime();
  if (auto* clock = workClock.Get()) {
    // The share of the work done: with a workDuration of 2 and 0.5 left, the fill is 0.75. A zero
    // duration shows a full clock instead of dividing by zero. The last frame may take timeRemain
    // below 0, which puts the fill slightly above 1.
    const float fill = workDuration > 0 ? 1 - timeRemain / workDuration : 1.0f;
    if (byItself) clock->SetFillAmount(fill, true);
    else
      clock->SetFillAmount(fill, 1);
  }
  return timeRemain <= 0;
}

GameObject* MachineBase::SpawnEffect(const Ref<Template>& effect, Vec3 position, float lifetime) {
  Template* tpl = effect.Get();
  if (!tpl) return nullptr;
  // At the root of the machine's scene, unrotated.
  Scene* scene = gameObject().scene();
  GameObject* copy = scene ? tpl->Instantiate(*scene, position) : tpl->Instantiate(nullptr, position);
  if (!copy) return nullptr;
  copy->transform.localRotationY = 0;
  // With a lifetime of 0 or less no timer is attached, and the caller must remove the copy through
  // the returned pointer.
  if (lifetime > 0) TimedDestroy::Attach(copy, lifetime);
  return copy;
}

}  // namespace hotel
