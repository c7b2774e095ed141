/*
 * Runs the lobby: enabling it repairs the save, settles the current level, shows that level's
 * hotel and starts a timed sequence of pop-ups. The first step of that sequence pays for a level
 * just won, in one go, and a coroutine then only plays the result. The steps communicate through
 * LevelDataController's currentLevel, latestPassLevel and totalCoinGain and through the shared
 * worldIndex, so their order matters. Coroutines hold the lobby by Ref and test it again after
 * each wait, since the scene may have been left meanwhile.
 */
#include "screens/lobby/LobbyState.h"

#include <algorithm>

#include "core/MessageManager.h"
#include "data/BoostDataController.h"
#include "data/DataController.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "data/Utils.h"
#include "events/EventsController.h"
#include "platform/Analytics.h"
#include "platform/DateTime.h"
#include "platform/Engine.h"
#include "platform/KeyValueStorage.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/ScreenStateMachine.h"
#include "screens/level/ScreenTools.h"
#include "screens/lobby/ComingSoonState.h"
#include "screens/lobby/CurrencyState.h"
#include "screens/lobby/HeartClock.h"
#include "screens/lobby/LevelReward.h"
#include "screens/lobby/LobbyEffect.h"
#include "screens/lobby/LobbyScenes.h"
#include "screens/lobby/NewHotelState.h"
#include "screens/lobby/PopupHolder.h"
#include "screens/lobby/QueuePopupController.h"
#include "screens/lobby/SaveRepair.h"
#include "screens/lobby/WorldMapController.h"
#include "screens/rewards/DailyRewardController.h"
#include "screens/rewards/ProgressBoxPack.h"
#include "screens/rewards/RewardPanel.h"
#include "screens/settings/SettingState.h"

namespace hotel {
namespace {

constexpr const char* kFirstLoginKey = "First_Login";

// The slot behind Find(). It outlives any one lobby, so it holds a Ref, which reads as null once
// the lobby is destroyed.
Ref<LobbyState>& Current() {
  static Ref<LobbyState> lobby;
  return lobby;
}

// Null unless the controller exists and its record is loaded, so callers may dereference gameData
// after this one check.
DataController* Data() {
  auto* d = DataController::TryInstance();
  return d && d->gameData ? d : nullptr;
}

int PassedLevels() {
  auto* levels = LevelDataController::TryInstance();
  return levels ? levels->GetCurrentTotalPassedLevel() : 0;
}

// One hotel is assumed without a controller. An empty table still gives 0, which is why callers
// wrap the count in max(1, ...).
int HotelCount() {
  auto* hotels = HotelDataController::TryInstance();
  return hotels ? static_cast<int>(hotels->hotelsData.size()) : 1;
}

// Any press of the finger, seen before the UI takes it, restarts the inactivity clock.
class PressWatcher : public PointerHandler {
 public:
  // `clock` points into the LobbyState, so the watcher must be taken out of the input system
  // before that lobby goes away; OnDisable does this.
  explicit PressWatcher(float* clock) : clock_(clock) {}
  int PointerPriority() const override { return -1000; }
  bool OnTap(Vec2) override {
    *clock_ = 0;
    // False leaves the press unclaimed, so the button under the finger still gets it.
    return false;
  }
  bool OnPointerDown(Vec2) override {
    *clock_ = 0;
    return false;
  }

 private:
  float* clock_;
};

// Owns the single watcher; the input system is given just the raw pointer.
std::unique_ptr<PressWatcher>& Watcher() {
  static std::unique_ptr<PressWatcher> watcher;
  return watcher;
}

}  // namespace

LobbyState* LobbyState::Find() { return Current().Get(); }

void LobbyState::Awake() {
  Current() = this;
  lobbyEffect_ = gameObject().GetComponent<LobbyEffect>();
}

// ---- coming up ----

void LobbyState::OnEnable() {
  // Set again here so that Find() gives the lobby enabled last, not the one created last.
  Current() = this;
  StartRoutine(FreezeGuard(this));
  screen_tools::SetActive(blockRayCast.Get(), false);
  screen_tools::SetActive(fog.Get(), false);
  auto* levels = LevelDataController::TryInstance();
  if (levels) levels->boosts.clear();

  if (DataController* data = Data()) {
    // The repair comes before anything below reads the record, and the save is written only when
    // Clamp reports something.
    if (!SaveRepair::Clamp(*data->gameData, HeartClock::UtcNow(), levels).empty()) data->SaveData();
  }
  // A missing current level and one the tables do not hold both end in InitCurrentLevel; only the
  // second is logged.
  if (levels &&
      (!levels->currentLevel || !levels->GetLevelData(levels->currentLevel->chapter, levels->currentLevel->id))) {
    if (levels->currentLevel)
      Log::Warning("the current level " + std::to_string(levels->currentLevel->chapter) + "_" +
                   std::to_string(levels->currentLevel->id) + " is not in the tables; the next unwon level is played");
    levels->InitCurrentLevel();
  }
  const int chapter = levels && levels->currentLevel ? levels->currentLevel->chapter : 1;
  // With 3 hotels, chapter 5 shows hotel 3. The max keeps the upper bound from falling below the
  // lower one, which std::clamp does not allow.
  worldIndex = std::clamp(chapter, 1, std::max(1, HotelCount()));
  RefreshSideButtons();

  // Analytics user properties and the days played.
  const std::string levelId = levels && levels->currentLevel ? std::to_string(levels->currentLevel->id) : "1";
  Analytics::LogEvent("user_property",
                      {{"hotel", std::to_string(chapter)}, {"player_level", std::to_string(chapter) + "_" + levelId}});
  if (DataController* data = Data()) {
    const DateTime local = WallClock::LocalNow();
    // The local date packed into decimal digits: month 3, day 7 contributes 307 after the year.
    // The list holds a day once, however often the lobby opens.
    const int today = local.year * 10000 + local.month * 100 + local.day;
    auto& days = data->gameData->dayPlayed;
    if (std::find(days.begin(), days.end(), today) == days.end()) {
      days.push_back(today);
      data->SaveData();
    }
  }

  // Needs the current level settled above, and may itself move it to the hotel's next unwon level.
  ChangeWorld(worldIndex);
  if (lobbyEffect_) lobbyEffect_->InitProgressBar();
  screen_tools::SetActive(newVerNoti.Get(), SettingState::HasNewerVersion());

  StartPopupSequence();
  StartRoutine(SideArrows(this));
  if (Engine::HasCurrent()) {
    Engine::Current().Storage().SetInt(kFirstLoginKey, 0);
    Watcher() = std::make_unique<PressWatcher>(&inactiveTimeStamp_);
    InputSystem::Of(Engine::Current())->AddHandler(Watcher().get());
  }
}

void LobbyState::Start() {
  // Hearts are brought up to date before the currency bar is switched to the state that shows
  // them.
  CatchUpEnergy();
  AudioOut::PlayMusic(musicClip, true);
  if (auto* bar = CurrencyState::TryInstance()) bar->ChangeState("CoinGemEnergyState", true);
}

void LobbyState::OnDisable() {
  if (Watcher() && Engine::HasCurrent()) {
    // Removed before the reset below frees it; otherwise the input system would keep a dangling
    // pointer.
    InputSystem::Of(Engine::Current())->RemoveHandler(Watcher().get());
    Watcher().reset();
  }
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(PellMessageType::OnChangeScene));
}

void LobbyState::Update() {}

// Settles the time spent away. With 2 hearts and 4000 s waited at 1800 s per heart, two hearts are
// added, the period's start moves on by 3600 s and 400 s stay waited.
void LobbyState::CatchUpEnergy() {
  DataController* data = Data();
  if (!data) return;
  GameData& d = *data->gameData;
  const double now = HeartClock::UtcNow();
  const HeartClock::State before{d.heart, d.heartTimeStamp};
  const HeartClock::State after = HeartClock::CatchUp(before, now);
  // Nothing is written when no heart was owed and the stamp did not move.
  if (!(after == before)) data->SetHeartRefill(after.heart, after.heartTimeStamp);
  // A stamp ahead of `now` goes through UnlimitedLeft as well, even with no duration left.
  if (d.unlimitedHeartDuration > 0 || d.unlimitedHeartTimeStamp > now)
    data->SetUnlimitedHeartDuration(
        HeartClock::UnlimitedLeft(d.unlimitedHeartDuration, d.unlimitedHeartTimeStamp, now));
}

// A fallback against a lobby left frozen: it restores the time scale and lifts the input blocker.
// It waits in real time, because game time would not advance at a time scale of 0.
Routine LobbyState::FreezeGuard(Ref<LobbyState> self) {
  co_await WaitRealtime(RealSeconds(kFreezeGuardSeconds));
  if (!self) co_return;
  Time::SetTimeScale(1);
  screen_tools::SetActive(self->blockRayCast.Get(), false);
}

// ---- the shown hotel ----

void LobbyState::ChangeWorld(int index) {
  index = std::clamp(index, 1, std::max(1, HotelCount()));
  WorldMapController* shown = activeZone_ ? activeZone_->GetComponent<WorldMapController>() : nullptr;
  // The zone is rebuilt only for a different hotel; calling again with the same index just updates
  // the label, the button and the map.
  if (!shown || shown->worldId() != index) {
    worldIndex = index;
    if (activeZone_) Destroy(activeZone_.Get());
    // Cleared at once, so that a hotel without a template leaves no zone and the old one is not
    // refreshed below.
    activeZone_.Reset();
    // Hotel numbers start at 1 and the templates at 0: hotel 2 uses worlds[1].
    if (index - 1 < static_cast<int>(worlds.size()))
      if (Template* t = worlds[static_cast<std::size_t>(index - 1)].Get())
        activeZone_ = t->Instantiate(worldCanvas ? worldCanvas.Get() : &gameObject(), {});
  }
  auto* levels = LevelDataController::TryInstance();
  if (!levels) return;
  const bool finished = levels->GetLatestLevelDoneByHotel(index) >= levels->GetTotalHotelLevels(index);
  if (finished) {
    screen_tools::SetText(levelText.Get(), Localization::Get("coming_soon", "Coming Soon"));
    UpdatePlayButtonImage(false);
  } else {
    // This changes the shared current level, so Play starts the next level of the hotel on show.
    // It must precede the label and the button, which both read it.
    if (const LevelData* next = levels->GetNextIncompletedLevel(index, false)) levels->currentLevel = *next;
    screen_tools::SetText(levelText.Get(), levels->currentLevel ? std::to_string(levels->currentLevel->id) : "");
    UpdatePlayButtonImage(true);
  }
  if (activeZone_)
    if (auto* map = activeZone_->GetComponent<WorldMapController>()) map->Refresh();
}

void LobbyState::UpdatePlayButtonImage(bool active) {
  Button* button = playBtn.Get();
  if (!button) return;
  button->SetInteractable(active);
  auto* levels = LevelDataController::TryInstance();
  const int difficulty = levels && levels->currentLevel ? levels->currentLevel->difficulty : 0;
  if (auto* image = button->gameObject().GetComponent<Image>()) {
    // A disabled button keeps its last icon; its colour still follows the difficulty.
    if (active) screen_tools::SetSprite(image, playIcons, difficulty);
    if (difficulty >= 0 && difficulty < static_cast<int>(playColors.size()))
      image->color = playColors[static_cast<std::size_t>(difficulty)];
    // Set after the colour, whose assignment replaces the alpha too.
    image->color.a = active ? 1.f : 0.5f;
  }
}

void LobbyState::RefreshSideButtons() {
  const int passed = PassedLevels();
  auto* levels = LevelDataController::TryInstance();
  const int chapter = levels && levels->currentLevel ? levels->currentLevel->chapter : 1;
  const int id = levels && levels->currentLevel ? levels->currentLevel->id : 1;
  // While the UI is shown the current level decides: a first-hotel player needs a level id above
  // kHotelButtonLevels, while chapter 2 or later is enough by itself. With the UI hidden, the
  // passed count decides instead.
  const bool hotelButton = chapter >= 2 || id > kHotelButtonLevels;
  screen_tools::SetActive(switchWorldBtn.Get(), uiActive_ ? hotelButton : passed > kHotelButtonLevels);
  screen_tools::SetActive(freeGemBtn.Get(), uiActive_ && passed > kFreeGemLevels);
}

void LobbyState::SetUIActive(bool active) {
  uiActive_ = active;
  // The parent is switched, not the badge, so the badge keeps the state OnEnable gave it from the
  // version check.
  if (newVerNoti && newVerNoti->parent()) screen_tools::SetActive(newVerNoti->parent(), active);
  screen_tools::SetActive(houseAdIcon.Get(), false);  // house ads come with the ads
  if (playBtn) screen_tools::SetActive(&playBtn->gameObject(), active);
  if (progressNumber && progressNumber->gameObject().parent())
    screen_tools::SetActive(progressNumber->gameObject().parent(), active);
  screen_tools::SetActive(leftSideBtns.Get(), active);
  screen_tools::SetActive(upgradeBtn.Get(), active);
  // Here either the passed count or the current level is enough for the hotel button, and hiding
  // the UI hides it in both cases.
  const int passed = PassedLevels();
  screen_tools::SetActive(freeGemBtn.Get(), active && passed > kFreeGemLevels);
  auto* levels = LevelDataController::TryInstance();
  const int chapter = levels && levels->currentLevel ? levels->currentLevel->chapter : 1;
  const int id = levels && levels->currentLevel ? levels->currentLevel->id : 1;
  // The hotel button stays for a player who may already change hotels.
  screen_tools::SetActive(switchWorldBtn.Get(),
                          active && (passed > kHotelButtonLevels || chapter >= 2 || id > kHotelButtonLevels));
}

// ---- buttons ----

void LobbyState::OpenSub(const std::string& state) {
  // Opening a panel counts as activity, so the play hint's wait starts over.
  inactiveTimeStamp_ = 0;
  if (ScreenStateMachine* sub = subStateMachine.Get()) sub->ChangeState(state);
}

void LobbyState::OnClickPlay() {
  inactiveTimeStamp_ = 0;
  auto* levels = LevelDataController::TryInstance();
  DataController* data = Data();
  if (!levels || !data || !levels->currentLevel) return;
  const LevelData level = *levels->currentLevel;
  // A level of 1 marks it as won. When the current level is already won there is nothing left to
  // play, so no panel opens.
  if (const LevelState* state = data->GetLevelById(level.chapter, level.id); state && state->level == 1) {
    Log::Info("This is the end. Wait for more");
    return;
  }
  // Newcomers with fewer than kDirectPlayLevels passed levels go straight into the scene and never
  // see the play panel.
  if (PassedLevels() < kDirectPlayLevels) {
    lobby_scenes::LoadLevel(level);
    return;
  }
  // The recommended-upgrade check comes with the upgrade screen.
  OpenSub("PlayPanelState");
}

// These handlers differ only in the state's name; going through OpenSub gives them the shared
// reset of the inactivity clock.
void LobbyState::OnClickUpgrade() { OpenSub("UpgradePanelState"); }
void LobbyState::OnClickSetting() { OpenSub("SettingState"); }
void LobbyState::OnClickFreeGem() { OpenSub("FreeGemState"); }
void LobbyState::OnClickEvents() { OpenSub("EventState"); }
void LobbyState::OnClickRewards() { OpenSub("DailyRewardState"); }

void LobbyState::OnClickChangeWorld() {
  inactiveTimeStamp_ = 0;
  // Unlike the panels above, the hotel list opens under the fog, so the clock is reset here by
  // hand.
  ChangeStateWithFogEffect("SelectHotelState");
}

// ---- fog transitions ----

void LobbyState::ChangeStateWithFogEffect(const std::string& subState) { StartRoutine(FogState(this, subState)); }

void LobbyState::ChangeWorldWithDelay(int index) { StartRoutine(FogWorld(this, index)); }

// The state changes midway through the fog, with kFogSeconds on either side, so the swap is
// covered. The name is taken by value because the coroutine outlives the caller's string.
Routine LobbyState::FogState(Ref<LobbyState> self, std::string subState) {
  co_await WaitRealtime(RealSeconds(kFogDelay));
  if (!self) co_return;
  screen_tools::SetActive(self->fog.Get(), true);
  screen_tools::SetActive(self->blockRayCast.Get(), true);
  co_await WaitRealtime(RealSeconds(kFogSeconds));
  if (!self) co_return;
  if (ScreenStateMachine* sub = self->subStateMachine.Get()) sub->ChangeState(subState);
  co_await WaitRealtime(RealSeconds(kFogSeconds));
  if (!self) co_return;
  screen_tools::SetActive(self->fog.Get(), false);
  screen_tools::SetActive(self->blockRayCast.Get(), false);
}

// Like FogState but without the opening delay. Input stays blocked until the fog lifts, so no
// button can act on a half-changed hotel.
Routine LobbyState::FogWorld(Ref<LobbyState> self, int index) {
  if (!self) co_return;
  screen_tools::SetActive(self->fog.Get(), true);
  screen_tools::SetActive(self->blockRayCast.Get(), true);
  co_await WaitRealtime(RealSeconds(kFogSeconds));
  if (!self) co_return;
  self->ChangeWorld(index);
  // The panel that asked for the change closes while the fog still covers it.
  if (ScreenStateMachine* sub = self->subStateMachine.Get()) sub->ExitState();
  co_await WaitRealtime(RealSeconds(kFogSeconds));
  if (!self) co_return;
  screen_tools::SetActive(self->fog.Get(), false);
  screen_tools::SetActive(self->blockRayCast.Get(), false);
  self->RefreshSideButtons();
  // The pop-ups run again for the new hotel, after ChangeWorld has set the current level they
  // compare with.
  self->StartPopupSequence();
}

// ---- side arrows and the inactivity hint ----

Routine LobbyState::SideArrows(Ref<LobbyState> self) {
  co_await WaitRealtime(RealSeconds(0.1));
  while (self) {
    int shown = 0;
    if (GameObject* column = self->leftSideBtns.Get())
      for (const auto& child : column->children()) shown += child->activeSelf();
    const bool arrows = shown > 2 && self->uiActive_;
    screen_tools::SetActive(self->leftSideArrowUp.Get(), arrows);
    screen_tools::SetActive(self->leftSideArrowDown.Get(), arrows);
    screen_tools::SetActive(self->leftSideBg.Get(), arrows);
    co_await WaitRealtime(RealSeconds(0.25));
  }
}

void LobbyState::CheckForInactive(double initStamp) {
  const int passed = PassedLevels();
  // The play hint is for players with 2 to 5 passed levels.
  if (passed < 2 || passed > 5 || !suggestPlayTut) return;
  // Stopping the earlier wait keeps two of them from each spawning a hint.
  StopRoutine(inactive_);
  inactive_ = StartRoutine(Inactive(this, initStamp));
}

Routine LobbyState::Inactive(Ref<LobbyState> self, double initStamp) {
  if (!self) co_return;
  self->inactiveTimeStamp_ = 0;
  // With initStamp 2 the hint comes after more than 4 s without a press. PressWatcher and OpenSub
  // set the clock back to 0, which restarts the wait.
  while (self && self->inactiveTimeStamp_ <= initStamp + 2) {
    co_await NextFrame();
    if (!self) co_return;
    self->inactiveTimeStamp_ += Time::unscaledDeltaTime();
  }
  if (!self || !self->playBtn || !self->suggestPlayTut) co_return;
  self->suggestPlayTut->Instantiate(&self->playBtn->gameObject(), {});
}

// ---- the pop-up sequence ----

void LobbyState::StartPopupSequence() {
  // A sequence may still be running when FogWorld asks for a new one; stopping it keeps the steps
  // from interleaving.
  StopRoutine(sequence_);
  sequence_ = StartRoutine(PopupSequence(this));
}

// The order is part of the logic: SpawnDelayReward sets worldIndex and the current level, and the
// next two steps compare them to see whether the player has moved on to another hotel.
Routine LobbyState::PopupSequence(Ref<LobbyState> self) {
  co_await WaitRealtime(RealSeconds(kStepSeconds));
  if (!self) co_return;
  self->SpawnDelayReward();
  co_await WaitRealtime(RealSeconds(kStepSeconds));
  if (!self) co_return;
  self->SpawnNewHotelPanel();
  co_await WaitRealtime(RealSeconds(kStepSeconds));
  if (!self) co_return;
  self->SpawnChangeWorld();
  co_await WaitRealtime(RealSeconds(kStepSeconds));
  if (!self) co_return;
  self->SpawnTutorialMenu();
  co_await WaitRealtime(RealSeconds(kStepSeconds));
  if (!self) co_return;
  DailyRewardController::SpawnIfDue();
  co_await WaitRealtime(RealSeconds(kStepSeconds));
  if (!self) co_return;
  if (auto* events = EventsController::TryInstance()) events->SetUpFromLobby();
  // Invitations join here when they exist.
}

GameObject* LobbyState::SpawnPopupHolder(std::function<void()> onStart) {
  Template* t = popupHolder.Get();
  if (!t) return nullptr;
  GameObject* parent = popupLayer ? popupLayer.Get() : &gameObject();
  // The pop-up queue is the preferred parent, then popupLayer, then the lobby itself.
  if (auto* queue = QueuePopupController::TryInstance()) parent = &queue->gameObject();
  GameObject* holder = t->Instantiate(parent, {});
  // The action is attached after the holder is created. Without a template the result is null and
  // the action is dropped, so callers check what they get.
  if (holder)
    if (auto* h = holder->GetComponent<PopupHolder>()) h->onStart = std::move(onStart);
  return holder;
}

void LobbyState::SpawnDelayReward() {
  auto* levels = LevelDataController::TryInstance();
  DataController* data = Data();
  if (!levels || !data) return;
  std::optional<LevelData> passed = levels->latestPassLevel;
  if (levels->currentLevel) worldIndex = std::clamp(levels->currentLevel->chapter, 1, std::max(1, HotelCount()));
  if (lobbyEffect_) lobbyEffect_->InitProgressBar();
  // No win to pay, so the lobby is idle and the hint's wait can begin.
  if (!passed) {
    CheckForInactive(2);
    return;
  }
  if (passed->chapter == 0 || passed->id == 0) return;
  // Cleared before paying, because the sequence also runs after a hotel change and would otherwise
  // meet the same win again. A refused payment is therefore not retried.
  levels->latestPassLevel.reset();

  // Everything the win earns is decided now and written in one save with the level's
  // mark; the animations below only show it.
  const int coins = std::max(0, levels->totalCoinGain);
  // Read before the payment, as the figure the coin animation starts from.
  const int coinsBefore = data->Coin();
  std::vector<BoostType> unlocked;
  if (auto* table = BoostDataController::TryInstance())
    for (const auto& b : table->UnlockedBoosts()) unlocked.push_back(b.id);
  const LevelState* state = data->GetLevelById(passed->chapter, passed->id);
  const bool wonBefore = state && state->level == 1;
  // The win is not recorded yet, so a first win is added by hand: 9 passed levels become 10. A
  // level won before adds nothing.
  const int passedAfter = PassedLevels() + (wonBefore ? 0 : 1);
  std::optional<BoxReward> box = LevelReward::DrawProgressBox(passedAfter, Random::Generator(), unlocked);
  const double now = HeartClock::UtcNow();
  const bool paid = data->PayLevelReward(passed->chapter, passed->id, coins, [&](GameData& d) {
    if (box) LevelReward::AddTo(d, *box, now);
  });
  if (!paid) {
    CheckForInactive(2);
    return;
  }
  Analytics::LogEvent("earn_coin", {{"source", "level"}, {"amount", std::to_string(coins)}});
  if (passed->chapter == 1 && passed->id == 10) Analytics::LogEvent("tutorial_complete");

  auto* hotels = HotelDataController::TryInstance();
  const HotelData* hotel = hotels ? hotels->GetHotelDataById(passed->chapter) : nullptr;
  // The hotel is complete when the passed id equals its requirement; the flag goes into the search
  // for the next level. If that finds none, the current level stays as it was.
  const bool completedHotel = hotel && passed->id == hotel->requirement;
  if (const LevelData* next = levels->GetNextIncompletedLevel(passed->chapter, completedHotel))
    levels->currentLevel = *next;
  // The hotel just played stays the shown one even when the current level has moved to the next
  // hotel. SpawnNewHotelPanel and SpawnChangeWorld act on that difference.
  worldIndex = passed->chapter;
  StartRoutine(DelayReward(this, *passed, coins, coinsBefore, box));
}

// Plays a reward that is already in the save, so leaving the lobby midway loses only the
// animation. The arguments are copies, since the caller has returned before the first wait ends.
Routine LobbyState::DelayReward(Ref<LobbyState> self, LevelData passed, int coins, int coinsBefore,
                                std::optional<BoxReward> box) {
  if (!self) co_return;
  self->rewardRunning_ = true;
  screen_tools::SetActive(self->blockRayCast.Get(), true);
  // This holder has no start action. It lasts as long as the reward does: it is destroyed below
  // when there is no box, or else by the panel's callback.
  Ref<GameObject> holder = self->SpawnPopupHolder({});
  auto* levels = LevelDataController::TryInstance();
  const std::optional<LevelData> next = levels ? levels->currentLevel : std::nullopt;
  // The label goes back to the passed level, so that IncreaseLevel has a number to change from.
  screen_tools::SetText(self->levelText.Get(), std::to_string(passed.id));
  // Read after the payment, so it already counts the win.
  const int n = PassedLevels();
  co_await WaitRealtime(RealSeconds(kRewardStartSeconds));
  if (!self) co_return;

  GameObject* from = self->levelText ? &self->levelText->gameObject() : &self->gameObject();
  if (auto* bar = CurrencyState::TryInstance()) {
    bar->IncreaseCoinEffect(from, coins, coinsBefore);
    bar->IncreaseHeartEffect(from, 1);
  }
  if (self->playBtn)
    screen_tools::ShowMessagePopup(
        self->messagePopup.Get(), self->playBtn->gameObject(),
        Localization::Format(Localization::Get("level_reward_note", "Level {0} done: +{1} coins"),
                             {std::to_string(passed.id), std::to_string(coins)}));
  if (auto* bus = MessageManager::Instance()) bus->SendMessageWithDelay(Message(PellMessageType::OnDataChange), 1);
  if (self->lobbyEffect_) {
    self->lobbyEffect_->SpawnBoxPropEffect(from);
    // `true` makes a tenth level read "10/10" while the fill is still running up.
    self->lobbyEffect_->ShowProgress(n, true);
    // The number moves on only within the shown hotel; when the next level belongs to another one,
    // the label keeps the passed level.
    if (next && next->chapter == worldIndex) self->lobbyEffect_->IncreaseLevel(self->levelText.Get(), *next);
  }
  if (GameObject* zone = self->activeZone())
    if (auto* map = zone->GetComponent<WorldMapController>()) map->Refresh();
  co_await WaitRealtime(RealSeconds(kRewardShowSeconds));
  if (!self) co_return;

  if (!box) {
    if (holder) Destroy(holder.Get());
  } else {
    // The box was paid with the level; the panel shows it and may double it.
    RewardPanel::SpawnPaid(
        ProgressBoxPack(*box), true,
        [holder] {
          if (holder) Destroy(holder.Get());
        },
        true, "x2Lobby", box->skin);
  }
  // Puts the bar in its resting state: after a tenth level it drops from full to empty.
  if (self->lobbyEffect_) self->lobbyEffect_->InitProgressBar();
  screen_tools::SetActive(self->blockRayCast.Get(), false);
  self->rewardRunning_ = false;
  // The hint's wait starts after the reward, so the time spent watching it does not count as
  // inactivity.
  self->CheckForInactive(2);
}

void LobbyState::SpawnNewHotelPanel() {
  auto* levels = LevelDataController::TryInstance();
  // Without coins from a win there is no progress to announce.
  if (!levels || levels->totalCoinGain <= 0 || !levels->currentLevel) return;
  const LevelData current = *levels->currentLevel;
  Ref<LobbyState> self = this;
  // The first level of a later hotel while another is on show means the player has just moved on:
  // after finishing hotel 1, the current level is 2_1 and worldIndex is still 1.
  if (current.chapter >= 2 && current.id == 1 && current.chapter != worldIndex) {
    GameObject* h = SpawnPopupHolder({});
    // The action is set here and not passed to SpawnPopupHolder, because it needs the holder that
    // call returns. It runs later, hence the Refs and the fresh checks inside.
    if (auto* ph = h ? h->GetComponent<PopupHolder>() : nullptr)
      ph->onStart = [self, h = Ref<GameObject>(h)] {
        if (!self || !self->subStateMachine) return;
        // The panel gets its holder before the state changes, so it has it when it opens.
        if (ScreenState* screen = self->subStateMachine->GetState("NewHotelState"))
          if (auto* panel = dynamic_cast<NewHotelState*>(screen)) panel->popupHolder = h;
        self->subStateMachine->ChangeState("NewHotelState");
      };
    // One announcement at most: a new hotel rules out the "coming soon" panel.
    return;
  }
  const LevelData* last = levels->GetMaxLevelData();
  auto* hotels = HotelDataController::TryInstance();
  const HotelData* hotel = hotels ? hotels->GetHotelDataById(current.chapter) : nullptr;
  // "Coming soon" needs both: the current hotel is the last one in the tables, and its latest
  // finished level equals its requirement.
  if (last && hotel && current.chapter == last->chapter &&
      levels->GetLatestLevelDoneByHotel(current.chapter) == hotel->requirement) {
    GameObject* h = SpawnPopupHolder({});
    if (auto* ph = h ? h->GetComponent<PopupHolder>() : nullptr)
      ph->onStart = [self, h = Ref<GameObject>(h)] {
        if (!self || !self->subStateMachine) return;
        if (ScreenState* screen = self->subStateMachine->GetState("ComingSoonState"))
          if (auto* panel = dynamic_cast<ComingSoonState*>(screen)) panel->popupHolder = h;
        self->subStateMachine->ChangeState("ComingSoonState");
      };
  }
}

void LobbyState::SpawnChangeWorld() {
  auto* levels = LevelDataController::TryInstance();
  // Nothing to change when the current level already belongs to the shown hotel.
  if (!levels || !levels->currentLevel || levels->currentLevel->chapter == worldIndex || !autoChangeWorld) return;
  GameObject* parent = &gameObject();
  if (auto* queue = QueuePopupController::TryInstance()) parent = &queue->gameObject();
  autoChangeWorld->Instantiate(parent, {});
}

void LobbyState::SpawnTutorialMenu() {
  // The tutorial belongs to the map on show; without a zone or a map controller this step does
  // nothing.
  if (GameObject* zone = activeZone())
    if (auto* map = zone->GetComponent<WorldMapController>()) map->SpawnTutorial();
}

}  // namespace hotel
