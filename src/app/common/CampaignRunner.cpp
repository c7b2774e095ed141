#include "app/common/CampaignRunner.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/common/Bot.h"
#include "app/common/CampaignUpgrades.h"
#include "app/common/LevelDriver.h"
#include "app/common/LevelRunner.h"
#include "core/GameController.h"
#include "core/SceneController.h"
#include "data/BoostData.h"
#include "data/BoostDataController.h"
#include "data/DataController.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "platform/DateTime.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenStateMachine.h"
#include "screens/rewards/DailyRewardController.h"

namespace hotel::app {
namespace {

constexpr int kHotels = 3;
constexpr double kDay = 86400;
// Waiting for hearts: the wall clock jumps this far between frames.
constexpr double kHeartWaitStep = 60;
// The lobby's own screen, whose buttons lead to the play panel and the hotel list.
constexpr const char* kLobby = "LobbyCanvas/LobbyStates/LobbyState";
// Between two presses in the lobby: its panels open and close with short animations.
constexpr double kPressGap = 0.5;
// Virtual real time without a level starting or a screen changing after which the
// campaign is stuck (a screen it cannot get past).
constexpr double kStuckSeconds = 3 * 3600;

bool BoostByName(const std::string& name, BoostType* out) {
  if (name == "MoveSpeed") *out = BoostType::MoveSpeed;
  else if (name == "WorkSpeed")
    *out = BoostType::WorkSpeed;
  else if (name == "DoubleCoin")
    *out = BoostType::DoubleCoin;
  else
    return false;
  return true;
}

// An active, tappable button under `root` whose object name is one of `names`, searched
// in tree order.
Button* FindButton(GameObject* root, std::initializer_list<const char*> names) {
  if (!root || !root->activeInHierarchy()) return nullptr;
  if (Button* b = root->GetComponent<Button>(); b && b->IsInteractable())
    for (const char* n : names)
      if (root->name == n) return b;
  for (auto& c : root->children())
    if (Button* b = FindButton(c.get(), names)) return b;
  return nullptr;
}

// The pop-up state showing on the lobby's overlay machine ("SubCanvas"), if any.
GameObject* OverlayState(Scene& menu, std::string* name) {
  std::vector<ScreenStateMachine*> machines;
  menu.FindComponents(machines);
  for (auto* m : machines) {
    if (m->gameObject().name != "SubCanvas" || m->IsTransitioning()) continue;
    const std::string state = m->CurrentStateName();
    if (state.empty() || state == "EmptyState") return nullptr;
    *name = state;
    return m->gameObject().Find(state);
  }
  return nullptr;
}

// The button that closes a pop-up the lobby shows outside its overlay machine (the
// progress box's reward): in its pop-up layer, beside effects that have none.
Button* FindPopupButton(Scene& menu) {
  GameObject* layer = menu.Find("PopupCanvas/Popups");
  if (!layer || !layer->activeInHierarchy()) return nullptr;
  for (auto& popup : layer->children())
    if (Button* b =
            FindButton(popup.get(), {"ClaimButton", "CollectButton", "ContinueButton", "OkButton", "CloseButton"}))
      return b;
  return nullptr;
}

// The first hotel with a level still to win, or 0.
int NextHotel() {
  auto* levels = LevelDataController::TryInstance();
  if (!levels) return 0;
  for (int hotel = 1; hotel <= kHotels; ++hotel)
    if (levels->GetLatestLevelDoneByHotel(hotel) < levels->GetTotalHotelLevels(hotel)) return hotel;
  return 0;
}

// Presses one picker of the play panel whose boost is wanted and not yet picked (or
// picked and not wanted); false when the pickers are as wanted.
bool PressBoostPickers(GameObject* panel, const std::vector<std::string>& wanted) {
  auto* levels = LevelDataController::TryInstance();
  if (!levels) return false;
  for (const char* name : {"MoveSpeed", "WorkSpeed", "DoubleCoin"}) {
    BoostType type{};
    BoostByName(name, &type);
    const bool want = std::find(wanted.begin(), wanted.end(), name) != wanted.end();
    const bool picked = std::find(levels->boosts.begin(), levels->boosts.end(), type) != levels->boosts.end();
    if (want == picked) continue;
    GameObject* boosts = panel->Find("Panel/Boosts");
    if (Button* b = FindButton(boosts, {name})) {
      b->Press();
      return true;
    }
  }
  return false;
}

bool AllHotelsDone() {
  auto* levels = LevelDataController::TryInstance();
  if (!levels) return false;
  for (int hotel = 1; hotel <= kHotels; ++hotel) {
    const int total = levels->GetTotalHotelLevels(hotel);
    if (total <= 0 || levels->GetLatestLevelDoneByHotel(hotel) < total) return false;
  }
  return true;
}

}  // namespace

bool PickBoosts(LevelRunner&, const std::vector<std::string>& names, std::string* error) {
  auto* data = DataController::TryInstance();
  auto* levels = LevelDataController::TryInstance();
  if (!data || !levels) {
    if (error) *error = "the game's controllers did not start";
    return false;
  }
  for (const auto& name : names) {
    BoostType type{};
    if (!BoostByName(name, &type)) {
      if (error) *error = "unknown boost '" + name + "'";
      return false;
    }
    if (std::find(levels->boosts.begin(), levels->boosts.end(), type) != levels->boosts.end()) continue;
    if (data->GetBoostQuantity(static_cast<int>(type)) <= 0) {
      if (error) *error = "no " + name + " in stock: the play panel would offer it for gems";
      return false;
    }
    levels->boosts.push_back(type);
  }
  return true;
}

bool OpenLevelThroughPlayPanel(LevelRunner& runner, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const SimOptions& o = runner.options();
  if (!runner.BootWithoutSplash(error)) return false;
  auto* levels = LevelDataController::TryInstance();
  auto* hotels = HotelDataController::TryInstance();
  const LevelData* level = levels->GetLevelData(o.chapter, o.level);
  const HotelData* hotel = hotels->GetHotelDataById(o.chapter);
  if (!level || !hotel)
    return fail("no level " + std::to_string(o.chapter) + "_" + std::to_string(o.level) + " in the tables");
  const std::string levelScene = hotel->sceneName + level->suffix;
  SceneController* flow = SceneController::Instance();
  Engine& engine = runner.engine();
  auto* data = DataController::Instance();
  if (o.data.empty()) {
    // The simulator's own save is a player who has come this far: the levels before
    // this one are won, so its boosts are unlocked as they would be.
    for (const LevelData& l : levels->levelsData)
      if (l.chapter < o.chapter || (l.chapter == o.chapter && l.id < o.level))
        if (LevelState* state = data->GetLevelById(l.chapter, l.id)) state->level = 1;
  }
  if (auto* boostTable = BoostDataController::TryInstance())
    for (const auto& name : o.boosts) {
      BoostType type{};
      BoostByName(name, &type);
      if (!boostTable->IsBoostUnlocked(type))
        return fail(name + " is locked: " + boostTable->GetBoostUnlockMessage(type));
    }
  levels->currentLevel = *level;
  if (!flow->OpenNow(SceneController::kMenuScene)) {
    // No lobby: what its pickers would do, then straight in.
    if (!PickBoosts(runner, o.boosts, error)) return false;
    if (!flow->OpenNow(levelScene)) return fail("the level scene '" + levelScene + "' could not be built");
    runner.Frame();
    return GameController::TryInstance() || fail("the level scene '" + levelScene + "' has no session controller");
  }
  auto settle = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * o.fps); ++i) runner.Frame();
  };
  settle(1);
  // The lobby picks its own next level; the panel is for the one asked for, as a
  // player's tap on that level of the map would give.
  levels->currentLevel = *level;
  std::vector<ScreenStateMachine*> machines;
  engine.Scenes().GetActiveScene()->FindComponents(machines);
  ScreenStateMachine* overlay = nullptr;
  for (auto* m : machines)
    if (m->gameObject().name == "SubCanvas") overlay = m;
  if (!overlay) return fail("the lobby has no overlay machine for its play panel");
  overlay->ChangeState("PlayPanelState");
  settle(0.5);
  GameObject* panel = overlay->gameObject().Find("PlayPanelState");
  if (!panel || !panel->activeInHierarchy()) return fail("the lobby's play panel did not open");
  for (int tries = 0; tries < 12; ++tries) {
    if (GameObject* shop = engine.Scenes().Find("BuyBoostPanel")) {
      if (data->Gem() < 30) return fail("a boost is out of stock and there are not enough gems to buy it");
      if (Button* b = FindButton(shop, {"GemButton"})) b->Press();
      settle(0.5);
      continue;
    }
    if (!PressBoostPickers(panel, o.boosts)) break;
    settle(0.3);
  }
  for (const auto& name : o.boosts) {
    BoostType type{};
    BoostByName(name, &type);
    if (std::find(levels->boosts.begin(), levels->boosts.end(), type) == levels->boosts.end())
      return fail("the play panel did not take the boost " + name);
  }
  Button* play = FindButton(panel, {"PlayButton"});
  if (!play || !play->Press()) return fail("the play panel's play button cannot be pressed");
  for (int i = 0; i < 10 * o.fps && !(GameController::TryInstance() && !flow->IsChanging()); ++i) runner.Frame();
  if (!GameController::TryInstance()) return fail("the play panel did not lead into '" + levelScene + "'");
  return true;
}

bool RunCampaign(const SimOptions& options, std::ostream& out, std::string* error) {
  LevelRunner runner(options, /*fixWallClock=*/true);
  if (!runner.Boot(error)) return false;
  const std::string bot = options.bot;
  const std::uint64_t seed = options.seed;
  runner.driver().SetPlayerFactory([bot, seed] { return MakeBot(bot, seed); });
  Engine& engine = runner.engine();
  const double step = 1.0 / options.fps;
  const double limit = options.days * kDay;
  double jumped = 0;  // virtual seconds skipped while waiting for hearts
  auto now = [&] { return Time::realtimeSinceStartup() + jumped; };

  int won = 0, lost = 0, heartsSpent = 0, dailyRewards = 0, dailyRewardDate = 0;
  int hearts = -1;  // as last seen
  Ref<GameController> session, reported;
  double lastProgress = 0;
  double lastPress = -1e9;
  std::string lastView;
  std::string stuckAt;

  while (now() < limit) {
    runner.Frame();
    WallClock::Advance(step);
    if (AllHotelsDone()) break;
    auto* data = DataController::TryInstance();
    GameController* s = GameController::TryInstance();
    SceneController* flow = SceneController::TryInstance();
    Scene* active = engine.Scenes().GetActiveScene();
    const std::string view = active ? active->name() : "";
    if (view != lastView) {
      lastView = view;
      lastProgress = now();
    }
    if (now() - lastProgress > kStuckSeconds) {
      stuckAt = view;
      break;
    }
    if (flow && flow->IsChanging()) continue;

    // Only starting a level takes hearts; rewards and the clock only give them.
    if (data && data->gameData) {
      if (hearts >= 0 && data->Heart() < hearts) heartsSpent += hearts - data->Heart();
      hearts = data->Heart();
    }
    if (s && session.Get() != s) session = s;
    if (s) {
      if (s->phase() != GameController::Phase::Over || reported.Get() == s) {
        // The bot plays through the driver; at the end, the screen's own button leaves.
        if (reported.Get() == s && now() - lastPress >= 1) {
          lastPress = now();
          if (runner.Showing("WinState")) runner.PressButton("LevelCanvas/MainStates/WinState/Panel/ContinueButton");
          else if (runner.Showing("LoseState"))
            runner.PressButton("LevelCanvas/MainStates/LoseState/Panel/QuitButton");
        }
        continue;
      }
      if (!runner.Showing("WinState") && !runner.Showing("LoseState")) continue;
      reported = s;
      const LevelResult r = runner.Result();
      (r.won ? won : lost) += 1;
      auto* levels = LevelDataController::TryInstance();
      nlohmann::ordered_json line{{"level", r.level},
                                  {"result", r.won ? "win" : "lose"},
                                  {"coins", r.won && levels ? levels->totalCoinGain : 0},
                                  {"hearts", data ? data->Heart() : 0},
                                  {"virtualSeconds", std::round(now())}};
      out << line.dump() << std::endl;
      lastProgress = now();
      continue;
    }
    if (!active) continue;
    if (view == "Splash") {
      if (Button* play = FindButton(engine.Scenes().Find("SplashCanvas"), {"PlayButton"})) play->Press();
      continue;
    }
    // The lobby: close what pops up, wait for hearts, open the play panel and play.
    std::string overlay;
    GameObject* state = OverlayState(*active, &overlay);
    const double t = now();
    if (t - lastPress < kPressGap) continue;
    lastPress = t;
    if (CampaignUpgrades::Step(*active, state ? overlay : "", now(), std::cerr)) continue;
    if (state && overlay == "RefillEnergyState") {
      if (data && data->Heart() <= 0 && data->UnlimitedHeartDuration() <= 0) {
        WallClock::Advance(kHeartWaitStep);
        jumped += kHeartWaitStep;
        lastProgress = now();
        continue;
      }
      if (Button* close = FindButton(state, {"CloseButton"})) close->Press();
      continue;
    }
    if (state && overlay == "PlayPanelState") {
      if (GameObject* shop = engine.Scenes().Find("BuyBoostPanel")) {
        // A boost out of stock: bought for gems as a player would, or given up.
        if (Button* b = FindButton(shop, {"GemButton", "CloseButton"})) b->Press();
        continue;
      }
      if (PressBoostPickers(state, options.boosts)) continue;
      if (Button* play = FindButton(state, {"PlayButton"})) play->Press();
      continue;
    }
    if (state && overlay == "SelectHotelState") {
      const int hotel = NextHotel();
      const std::string name = "Hotel" + std::to_string(hotel);
      if (Button* b = hotel > 0 ? FindButton(state, {name.c_str()}) : nullptr) b->Press();
      else if (Button* close = FindButton(state, {"CloseButton"}))
        close->Press();
      continue;
    }
    if (state) {
      if (Button* b = FindButton(state, {"NextButton", "OkButton", "ContinueButton", "ClaimButton", "CloseButton"}))
        b->Press();
      continue;
    }
    if (Button* b = FindPopupButton(*active)) {
      b->Press();
      continue;
    }
    // A day's reward not yet taken: a player opens it from the side column before playing.
    // Once a day at most, so a reward that does not open cannot hold the campaign.
    const DateTime today = WallClock::LocalNow();
    const int date = today.year * 10000 + today.month * 100 + today.day;
    if (date != dailyRewardDate && DailyRewardController::ShouldOpenDailyReward())
      if (Button* b = FindButton(engine.Scenes().Find(kLobby), {"RewardsButton"})) {
        b->Press();
        dailyRewardDate = date;
        ++dailyRewards;
        continue;
      }
    // The shown hotel is finished: its play button does nothing, the hotel list leads on.
    auto* levels = LevelDataController::TryInstance();
    const bool hotelDone = levels && levels->currentLevel &&
                           LevelDataController::IsLevelWon(levels->currentLevel->chapter, levels->currentLevel->id);
    if (hotelDone) {
      if (Button* b = FindButton(engine.Scenes().Find(kLobby), {"HotelButton"})) b->Press();
      continue;
    }
    if (Button* play = FindButton(engine.Scenes().Find(kLobby), {"PlayButton"})) play->Press();
  }

  auto* data = DataController::TryInstance();
  nlohmann::ordered_json summary{{"summary", true},
                                 {"allHotelsDone", AllHotelsDone()},
                                 {"levelsWon", won},
                                 {"losses", lost},
                                 {"heartsSpent", heartsSpent},
                                 {"dailyRewardsOpened", dailyRewards},
                                 {"virtualDays", std::round(now() / kDay * 100) / 100},
                                 {"coins", data ? data->Coin() : 0},
                                 {"gems", data ? data->Gem() : 0}};
  if (!stuckAt.empty()) summary["stuckAt"] = stuckAt;
  out << summary.dump() << std::endl;
  return true;
}

}  // namespace hotel::app
