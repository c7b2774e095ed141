#pragma once
#include <string>
#include <vector>

#include "data/Pack.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenState.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace hotel {

class KeyValueStorage;

// One rung of the free-gem ladder: its bundle's main part, and whether it is taken
// today or next.
class AdRewardElement : public Component {
 public:
  int index_ = 0;
  Ref<Image> icon;
  Ref<Text> amount;
  Ref<Text> number;
  Ref<GameObject> tick;
  Ref<GameObject> mask;
  Ref<GameObject> highlight;
  std::vector<std::string> itemIcons;  // by reward slot

  HOTEL_FIELDS(index_, icon, amount, number, tick, mask, highlight, itemIcons)

  Pack AdPack;

  void Init(const Pack& pack);
  void UpdateStatus(bool claimed, int claimedCount);
};

// The free-gem ladder: up to twenty rewarded videos a day, each paying the next rung's
// bundle; the ladder starts again on the next local calendar day. The state
// "FreeGemState" of the lobby's "SubCanvas" machine; it also holds the starter gift.
class FreeGemAdPanel : public ScreenState {
 public:
  static constexpr const char* kStateName = "FreeGemState";
  static constexpr const char* kPlacement = "freeGem";
  static constexpr double kInitDelay = 0.034;    // real time
  static constexpr double kRewardDelay = 0.1;    // game time
  static constexpr double kLeaveSeconds = 0.25;  // real time

  std::vector<Ref<AdRewardElement>> elements;
  Ref<Button> watchBtn;
  Ref<Text> countText;
  Ref<Image> progressBar;
  Ref<GameObject> marker;
  Ref<Text> countDownText;
  Ref<ScrollView> scroll;
  Ref<Text> note;

  HOTEL_FIELDS_WITH_BASE(ScreenState, elements, watchBtn, countText, progressBar, marker, countDownText, scroll, note)

  // The key of a rung's claim stamp.
  static std::string StampKey(const Pack& pack) { return pack.id + "_time_stamp"; }
  // Rungs claimed on `todayKey` (yyyymmdd); a ladder last used on an earlier date is
  // cleared first (its stamps set to -1). A ladder whose first stamp lies after today
  // (the clock set back) is kept, so it cannot be climbed twice.
  static int ClaimedToday(KeyValueStorage& storage, const std::vector<Pack>& packs, int todayKey);
  // The rung the next video pays: the first unclaimed one, the last when all are.
  static int NextRung(const KeyValueStorage& storage, const std::vector<Pack>& packs);
  // The bar's fill for `count` claimed rungs.
  static float Fill(int count);

  void InitPanel();
  void OnClickFreeGem();
  void OnEarnReward();
  void OnClickClose();

  int Count() const { return count_; }
  bool WatchEnabled() const { return watchEnabled_; }

  void OnEnter() override;
  void OnExit() override;
  void Update() override;

 private:
  static Routine Initialise(Ref<FreeGemAdPanel> self);
  static Routine CountDown(Ref<FreeGemAdPanel> self);
  void Refresh();
  void GiveRung();
  void RestoreBar();
  bool barPushed_ = false;

  std::vector<Pack> packs_;
  int count_ = 0;
  int shownDate_ = 0;
  bool watchEnabled_ = false;
  bool rewardPending_ = false;
  float scrollTarget_ = -1;
  RoutineHandle countDown_;
};

// The one-time starter gift of gems, shown until it is taken.
class FreeGemPack : public Component {
 public:
  static constexpr const char* kKey = "free_gem";
  static constexpr int kGems = 60;

  void OnClickClaim();
  void OnEnable() override;

 private:
  static inline bool pending_ = false;
};

}  // namespace hotel
