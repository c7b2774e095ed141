#pragma once
#include <string>
#include <vector>

#include "data/Pack.h"
#include "platform/DateTime.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenState.h"
#include "platform/ui/ScreenStateMachine.h"
#include "platform/ui/Text.h"

namespace hotel {

class KeyValueStorage;

// On the queued placeholder of the daily reward: at its turn, opens the pop-up once the
// lobby's overlay is free.
class DailyRewardOpener : public Component {
 public:
  Ref<ScreenStateMachine> sub;  // the lobby's overlay
  bool due = false;
  void Update() override;
};

// One day of the daily reward's week: what it gives, whether it is taken and whether
// it is today's.
class DailyRewardElement : public Component {
 public:
  int index_ = 0;  // the day, 0 to 6
  Ref<Text> dayText;
  std::vector<Ref<Image>> icons;       // filled in order
  std::vector<Ref<Text>> texts;        // parallel to icons
  std::vector<std::string> itemIcons;  // by reward slot: 0 gems, 1..5 boosts, 6 energy, 7 coins
  Ref<GameObject> tick;
  Ref<GameObject> highlight;
  float slotStep = 60;  // between the centres of two parts; the parts shown are centred

  HOTEL_FIELDS(index_, dayText, icons, texts, itemIcons, tick, highlight, slotStep)

  void Show(const Pack& pack, int progress);
};

// The daily reward: a week of bundles, one a calendar day from the tenth level of the
// first hotel on. The week moves on only when a day is claimed; missed days are not
// lost. The state "DailyRewardState" of the lobby's "SubCanvas" machine.
class DailyRewardController : public ScreenState {
 public:
  static constexpr const char* kStateName = "DailyRewardState";
  static constexpr const char* kLastDayKey = "last_reward_day";    // day of the year, -1 never
  static constexpr const char* kLastDateKey = "last_reward_date";  // yyyymmdd, 0 never
  static constexpr const char* kProgressKey = "reward_progress";   // the day to give next, 0 to 6
  static constexpr int kUnlockHotel = 1;
  static constexpr int kUnlockLevel = 10;
  static constexpr double kLeaveSeconds = 0.25;  // real time

  std::vector<Ref<DailyRewardElement>> elements;
  Ref<Button> claimBtn;
  Ref<Text> claimText;
  Ref<Text> note;
  AudioClip openClip;

  HOTEL_FIELDS_WITH_BASE(ScreenState, elements, claimBtn, claimText, note, openClip)

  // What the settings say of the week.
  struct Record {
    int lastDay = -1;
    int lastDate = 0;
    int progress = 0;
  };
  static Record Read(const KeyValueStorage& storage);
  // Whether `today` may be claimed: a later date than the last claim's. A clock set
  // back gives nothing until it passes the claimed date again. Settings written before
  // the date was kept only know the day of the year.
  static bool IsClaimable(const Record& record, const DateTime& today);
  // The settings after claiming on `today`.
  static Record AfterClaim(const Record& record, const DateTime& today);
  static void Write(KeyValueStorage& storage, const Record& record);

  // Due in the lobby: the first hotel's tenth level won, and today not yet claimed.
  static bool ShouldOpenDailyReward();
  // Queues the pop-up in the lobby: it opens when the queue reaches it.
  static void Spawn();
  // The lobby's step: queues the pop-up when it is due.
  static void SpawnIfDue();

  void OnClickClaim();
  void OnClickClose();
  void OnEnter() override;
  void OnExit() override;

  Ref<GameObject> popupHolder;  // released when the pop-up has gone

 private:
  void Refresh();
  void ShowBar();
  bool barHidden_ = false;
  static inline bool claimPending_ = false;
};

}  // namespace hotel
