#include "app/common/CampaignRunner.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/common/Bot.h"
#include "app/common/LevelDriver.h"
#include "app/common/LevelRunner.h"
#include "core/GameController.h"
#include "core/SceneController.h"
#include "data/BoostData.h"
#include "data/DataController.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "platform/DateTime.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenStateMachine.h"

namespace hotel::app {
namespace {

constexpr int kHotels = 3;
constexpr double kDay = 86400;
// Waiting for hearts: the wall clock jumps this far between frames.
constexpr double kHeartWaitStep = 60;
// Virtual real time without a level starting or a screen changing after which the
// campaign is stuck (a screen it cannot get past).
constexpr double kStuckSeconds = 3 * 3600;

bool BoostByName(const std::string& name, BoostType* out) {
  if (name == "MoveSpeed") *out = BoostType::MoveSpeed;
  else if (name == "WorkSpeed") *out = BoostType::WorkSpeed;
  else if (name == "DoubleCoin") *out = BoostType::DoubleCoin;
  else return false;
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
    if (state.empty()) return nullptr;
    *name = state;
    return m->gameObject().Find(state);
  }
  return nullptr;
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

  int won = 0, lost = 0, heartsSpent = 0;
  int heartsBefore = -1;  // hearts while the lobby showed, before play was pressed
  Ref<GameController> session, reported;
  double lastProgress = 0;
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

    if (s && session.Get() != s) {
      session = s;
      if (data && heartsBefore >= 0) heartsSpent += std::max(0, heartsBefore - data->Heart());
      heartsBefore = -1;
    }
    if (s) {
      if (s->phase() != GameController::Phase::Over || reported.Get() == s) {
        // The bot plays through the driver; at the end, the screen's own button leaves.
        if (reported.Get() == s) {
          if (runner.Showing("WinState")) runner.PressButton("LevelCanvas/MainStates/WinState/Panel/ContinueButton");
          else if (runner.Showing("LoseState")) runner.PressButton("LevelCanvas/MainStates/LoseState/Panel/QuitButton");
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
    if (data && (!state || overlay == "PlayPanelState")) heartsBefore = data->Heart();
    if (state && overlay == "RefillEnergyState") {
      if (data && data->Heart() <= 0 && data->UnlimitedHeartDuration() <= 0) {
        WallClock::Advance(kHeartWaitStep);
        jumped += kHeartWaitStep;
        lastProgress = now();
        continue;
      }
      if (Button* close = FindButton(state, {"CloseButton", "Close"})) close->Press();
      continue;
    }
    if (state && overlay == "PlayPanelState") {
      if (!options.boosts.empty()) PickBoosts(runner, options.boosts, nullptr);
      if (Button* play = FindButton(state, {"PlayButton", "Play"})) play->Press();
      continue;
    }
    if (state) {
      if (Button* b = FindButton(state, {"ContinueButton", "ClaimButton", "CollectButton", "OkButton", "CloseButton"}))
        b->Press();
      continue;
    }
    if (Button* play = FindButton(active->Find("Canvas") ? active->Find("Canvas") : nullptr, {"PlayButton"})) {
      play->Press();
      continue;
    }
    for (auto& root : active->roots())
      if (Button* play = FindButton(root.get(), {"PlayButton"})) {
        play->Press();
        break;
      }
  }

  auto* data = DataController::TryInstance();
  nlohmann::ordered_json summary{{"summary", true},
                                 {"allHotelsDone", AllHotelsDone()},
                                 {"levelsWon", won},
                                 {"losses", lost},
                                 {"heartsSpent", heartsSpent},
                                 {"virtualDays", std::round(now() / kDay * 100) / 100},
                                 {"coins", data ? data->Coin() : 0},
                                 {"gems", data ? data->Gem() : 0}};
  if (!stuckAt.empty()) summary["stuckAt"] = stuckAt;
  out << summary.dump() << std::endl;
  return true;
}

}  // namespace hotel::app
