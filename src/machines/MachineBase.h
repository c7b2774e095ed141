#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/IMessageHandle.h"
#include "core/MessageSubscription.h"
#include "gameplay/AssistantCharacter.h"
#include "gameplay/BubbleType.h"
#include "gameplay/Command.h"
#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/Template.h"
#include "platform/selection/ISelectHandler.h"

namespace hotel {

class CommandIndexTag;
class RoundClockController;
class Food;
struct MachineData;
struct HelperData;

// A service point of the hotel: tapped by the player, worked at by the assistant.
// The protected helpers are the life cycle every machine shares; each machine picks
// the ones its rules use.
class MachineBase : public Component, public IMessageHandle, public ISelectHandler {
 public:
  int id = 0;
  Ref<AssistantCharacter> character;
  Ref<GameObject> target;  // where the assistant stands to work
  bool isMachineUnlocked = false;
  bool isPlaying = false;
  float workDurationBase = 2;
  float workDuration = 2;
  float timeRemain = 0;
  bool isWorkDone = true;

  // Scene settings most machines have: the label numbering the assistant's tasks here,
  // the two work clocks (the second for the work-speed boost) and the upgrade burst.
  Ref<CommandIndexTag> indexTag;
  Ref<RoundClockController> workClockNormal, workClockBoost;
  Ref<Template> upgradeBurst;
  Ref<RoundClockController> workClock;  // the one in use this level
  // Heard while the assistant works here; empty: the clip "work_" + the machine's kind.
  AudioClip workLoopClip;

  virtual void Work() = 0;
  virtual void CompleteWork() = 0;

  // The bus entry of every machine: the four level messages go to the OnLevel hooks
  // (not while locked, unless ListensWhileLocked), any other type to OnOtherMessage.
  void Handle(const Message& message) final;

  // ISelectHandler: a tap on the machine's object. Machines route it to their named
  // tap handler.
  void OnSelect() override {}

  // Key-value key of an item's upgrade-effect flag: its id in decimal.
  static std::string UpgradeFlagKey(int itemId);

  // Where the assistant stands to work here: `target`, or the machine itself.
  Vec3 TargetPosition() const;

  // The machine's table record and upgrade level (at least 1).
  const MachineData* Record() const;
  int Level() const;

  HOTEL_FIELDS(id, character, target, indexTag, workClockNormal, workClockBoost, upgradeBurst, workLoopClip)

 protected:
  // Value at `level` (1-based) of a per-level table array, or `fallback` when the
  // array is shorter (tables may be garbage).
  template <class T>
  static T AtLevel(const std::vector<T>& values, int level, T fallback) {
    const int i = level - 1;
    return i >= 0 && i < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(i)] : fallback;
  }

  // This machine's place on the bus; each machine picks its types and when it joins.
  MessageSubscription messages{this};
  // Joins the four level messages (start, play, pause, end).
  void SubscribeLevelMessages();
  static void Send(const Message& message);
  static void SendLegitAction(GameObject* subject);

  // The unlock check: isMachineUnlocked from the current level and the record, the
  // upgrade-effect flag raised on the unlocking level, the locked look (child 0) and
  // the unlocked look (child 1), and, when unlocked and asked, workDurationBase from
  // the record's workTimes at the machine's level.
  bool SetUpUnlock(bool readWorkTime = true);
  // Whether the current level has reached the machine's unlock level (true when either
  // is unknown), without touching anything.
  bool UnlockedInCurrentLevel() const;
  void ShowLockLooks(bool unlocked);

  // Upgrade-effect flag in key-value storage: -1 when absent.
  int UpgradeFlag() const;
  void SetUpgradeFlag(int value);
  // When the flag reads 1: clears it now (clearNow) or when the effect plays, and starts
  // the effect. Returns whether it started.
  bool StartUpgradeEffectIfFlagged(bool clearNow);
  // 0.25 s of game time; then the burst at the machine and the scale pulse.
  Routine DelayUpgradeEffect(bool clearFlagWhenPlayed);

  // workDuration from workDurationBase, the work-speed boost and the player's help.
  void UpdateWorkDuration();
  // Hides the clock in use and picks the boost clock while the work-speed boost is on.
  void ChangeClock();
  static void HideClock(const Ref<RoundClockController>& clock);

  // The level hooks; the defaults are the common reactions: start (timeRemain, upgrade
  // effect), play (isPlaying, workDuration, clock), pause, end (routines stopped, clock
  // hidden).
  virtual void OnLevelStart();
  virtual void OnLevelPlay();
  virtual void OnLevelPause();
  virtual void OnLevelEnd();
  virtual void OnOtherMessage(const Message& message) {}
  virtual bool ListensWhileLocked() const { return true; }

  // The common tap guard: the assistant has room for a task, in play, unlocked.
  bool CanAcceptTap() const;
  // Queues a move to `destination` (conditional when `precheck` is set) with the
  // machine's label, then a work command for this machine.
  void QueueTask(Vec3 destination, PrecheckDelegate precheck, int payLoad);
  void QueueTask(PrecheckDelegate precheck, int payLoad);
  // A precondition bound to this machine that reads false once the machine is gone.
  template <class M>
  PrecheckDelegate Precheck(bool (M::*test)(int) const) {
    Ref<M> self(static_cast<M*>(this));
    return [self, test](int payload) {
      M* m = self.Get();
      return m && (m->*test)(payload);
    };
  }

  // The assistant refusing: error sound, "Fail" and the bubble.
  void RefuseWork(BubbleType type, int itemId);
  // Plays an animation on the assistant, facing this machine.
  void PlayAssistant(const std::string& animName);
  bool AssistantCanHold() const;
  bool AssistantHas(int itemId) const;
  // A new item of `itemId` put into a free hand of the assistant; false when it could
  // not be made or held (the item then goes back to the pool).
  bool GiveAssistantNewItem(int itemId);

  // The common timed work: precondition, "Work", the countdown from workDuration,
  // FinishWork, isWorkDone. Started, never awaited (see Routine.h on std::function).
  Routine ProcessWork(std::function<bool()> precondition);
  // What ends the common timed work; a machine adds to it what the work used up.
  virtual void FinishWork() { CompleteWork(); }
  // One frame of a work countdown: timeRemain less the frame's game time, shown on the
  // work clock (face 1 while the assistant works, the cooking face while the machine
  // works by itself). True once the time is up.
  bool CountDownWork(bool byItself);

  // A copy of a template at a world position, destroyed after `lifetime` s of game time
  // (when lifetime > 0). Null without the template.
  GameObject* SpawnEffect(const Ref<Template>& effect, Vec3 position, float lifetime);

 private:
  SoundHandle workSound_ = 0;
  // Three chained scale tweens: up, down, back to `baseScale`.
  void ScalePulse(Vec3 baseScale);
};

}  // namespace hotel
