/*
 * Tests the way through the game's scenes, from boot to splash, level and lobby, on the real
 * engine with a copy of the shipped assets. The fixture's Boot() starts a LevelRunner and records
 * the name of each scene loaded from then on. RunUntil and the other stepping helpers advance the
 * engine frame by frame until a condition holds or the time is up, and buttons are pressed by
 * their path. Fake remote configuration and ad sources must be installed before Boot(), and the
 * destructor takes them out again after the runner is gone. Some tests boot twice on the same data
 * folder, to show what a saved game changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/Bot.h"
#include "app/common/LevelDriver.h"
#include "app/common/LevelRunner.h"
#include "core/AdSource.h"
#include "core/GameController.h"
#include "core/LoadSceneController.h"
#include "core/SceneController.h"
#include "data/DataController.h"
#include "data/LevelDataController.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/RemoteConfig.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenStateMachine.h"
#include "services/RemoteConfigController.h"
#include "support/TempDir.h"

namespace hotel::test {
namespace {

constexpr const char* kSplashPlay = "SplashCanvas/PlayButton";

// A remote configuration service whose fetch ends when the test says so.
class HeldFetch : public RemoteConfig {
 public:
  bool FetchFinishedThisRun() const override { return finished; }
  std::optional<std::string> GetValue(const std::string&) const override { return std::nullopt; }
  std::map<std::string, std::string> AllValues() const override { return {}; }
  // Keeps the callback instead of calling it, so the fetch stays open until the test calls End().
  void FetchAndActivate(FetchDone d) override { done = std::move(d); }
  // The state is set before the callback runs, so a callback that asks FetchFinishedThisRun() gets
  // the new answer. The callback is taken out before it is called, which makes a second End()
  // harmless and lets the callback start a new fetch.
  void End(FetchResult result) {
    finished = result == FetchResult::Activated;
    if (done) std::exchange(done, nullptr)(result);
  }
  FetchDone done;
  bool finished = false;
};

class NotStartedAds : public AdSource {
 public:
  // The test flips the flag itself, to act as an ad source that becomes ready late.
  bool HasStarted() const override { return started; }
  bool started = false;
};

// The game booted headless from a copy of the shipped assets, with a plain lobby scene
// of its own (the flow is under test here, not the lobby), stepped at 60 frames per
// second of virtual time. Every scene activation is recorded; an error in the log
// fails the test.
class SceneFlow : public ::testing::Test {
 protected:
  static constexpr double kStep = 1.0 / 60.0;

  explicit SceneFlow(bool realLobby = false) {
    namespace fs = std::filesystem;
    // The assets are copied because tests replace Menu.json and one deletes it. The shipped files
    // must stay as they are.
    for (const auto& entry : fs::directory_iterator(HOTEL_SOURCE_ASSETS))
      fs::copy(entry.path(), assets.path() / entry.path().filename(), fs::copy_options::recursive);
    if (!realLobby)
      std::ofstream(assets.path() / "scenes" / "Menu.json", std::ios::trunc)
          << R"({"objects": [{"name": "MenuCanvas", "components": [{"type": "Canvas"}]}]})";
    // The sink captures this fixture, so it must not outlive it. Errors are collected in either
    // case, but they fail the test unless errorsExpected is set.
    previousSink = Log::SetSink([this](LogLevel level, std::string_view text) {
      if (level == LogLevel::Error && !errorsExpected) ADD_FAILURE() << "error logged: " << text;
      if (level == LogLevel::Error) errors.emplace_back(text);
    });
  }
  ~SceneFlow() override {
    // The runner goes first, so the game shuts down while the remote configuration, the ad source
    // and the sink are still in place. The sink is restored last, and an error logged during
    // shutdown still fails the test.
    runner.reset();
    RemoteConfig::SetCurrent(nullptr);
    AdSource::SetCurrent(nullptr);
    Log::SetSink(previousSink);
  }

  void Boot() {
    app::SimOptions o;
    o.assets = assets.path();
    o.data = data.path();
    runner = std::make_unique<app::LevelRunner>(o);
    std::string error;
    ASSERT_TRUE(runner->Boot(&error)) << error;
    // Added after the boot call has returned, so scenes loaded inside that call are not in the
    // list. Each Boot() makes a new engine and therefore needs its own subscription.
    engine().Scenes().sceneLoaded.push_back([this](Scene& s) { loaded.push_back(s.name()); });
  }

  Engine& engine() { return runner->engine(); }
  SceneController* flow() { return SceneController::TryInstance(); }
  std::string Active() {
    Scene* s = engine().Scenes().GetActiveScene();
    return s ? s->name() : "";
  }
  // Counts since the list was last cleared, so a test that boots again clears it first.
  int Loaded(const std::string& name) const { return static_cast<int>(std::count(loaded.begin(), loaded.end(), name)); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine().Frame(kStep);
  }
  // Adding 0.5 rounds to the nearest frame. 1.1 seconds is 66 frames, and without the rounding a
  // quotient a hair below 66 would be cut to 65.
  void RunReal(double seconds) { Frames(static_cast<int>(seconds / kStep + 0.5)); }
  // The condition is tested before each frame and once more after the last, so a condition that
  // holds already costs no frame. The extra callback runs after each frame, which lets a test
  // watch what happens on the way. The limit is in virtual time, not in the time the test takes.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds, const std::function<void()>& each = {}) {
    for (int i = 0; i < static_cast<int>(maxSeconds / kStep); ++i) {
      if (done()) return true;
      engine().Frame(kStep);
      if (each) each();
    }
    return done();
  }
  // Settled in `scene`: it is the active one and no change runs.
  bool In(const std::string& scene) { return Active() == scene && flow() && !flow()->IsChanging(); }
  // Looks the button up afresh at each call, because the object disappears with the splash scene.
  // The result is null while there is no splash.
  Button* SplashPlay() {
    GameObject* o = engine().Scenes().Find(kSplashPlay);
    return o ? o->GetComponent<Button>() : nullptr;
  }
  void WinFirstLevelInSave() {
    // The save is loaded during the first frames after boot, so it has to be waited for before it
    // can be changed.
    ASSERT_TRUE(RunUntil([] { return DataController::TryInstance() && DataController::TryInstance()->gameData; }, 2));
    LevelState* first = DataController::Instance()->GetLevelById(1, 1);
    ASSERT_TRUE(first);
    // Changes the save in memory. This must happen before Play is pressed, because that is when
    // the game decides between the level and the lobby.
    first->level = 1;
  }

  // The folders belong to the fixture and not to the runner, so a second Boot() in the same test
  // finds the save left by the first.
  TempDir assets, data;
  std::unique_ptr<app::LevelRunner> runner;
  std::vector<std::string> loaded;
  std::vector<std::string> errors;
  bool errorsExpected = false;
  Log::Sink previousSink;
};

TEST_F(SceneFlow, ANewPlayerGoesFromTheSplashStraightIntoTheFirstLevelAndToTheLobbyAfterWinningIt) {
  Boot();
  ASSERT_TRUE(RunUntil([&] { return In("Splash"); }, 5));
  EXPECT_EQ(Loaded("Splash"), 1);
  // Play is not tappable in the splash's first second.
  ASSERT_TRUE(SplashPlay());
  EXPECT_FALSE(SplashPlay()->IsInteractable());
  // 66 frames, a little more than the second during which the button is locked.
  RunReal(1.1);
  ASSERT_TRUE(SplashPlay()->IsInteractable());
  ASSERT_TRUE(Button::PressByPath(engine(), kSplashPlay));
  EXPECT_FALSE(SplashPlay()->IsInteractable()) << "one tap, one start";
  ASSERT_TRUE(RunUntil([&] { return In("Hotel_1_1") && GameController::TryInstance(); }, 5));
  ASSERT_TRUE(LevelDataController::Instance()->currentLevel);
  EXPECT_EQ(LevelDataController::Instance()->currentLevel->id, 1);
  // The scene change must have unloaded both the splash and the loading overlay, leaving no scene
  // behind under the level.
  EXPECT_EQ(engine().Scenes().GetSceneByName("Splash"), nullptr);
  EXPECT_EQ(engine().Scenes().GetSceneByName(SceneController::kLoadingScene), nullptr);

  // The expert plays it through the same driver the window uses, then the win screen's
  // continue leads to the lobby.
  runner->driver().SetPlayerFactory([] { return app::MakeBot("expert", 1); });
  // 400 virtual seconds is a generous upper limit for the expert to win. The wait ends as soon as
  // the win screen shows.
  ASSERT_TRUE(RunUntil([&] { return runner->Showing("WinState"); }, 400));
  RunReal(1.1);  // the win screen takes presses a second after the last one
  ASSERT_TRUE(runner->PressButton("LevelCanvas/MainStates/WinState/Panel/ContinueButton"));
  ASSERT_TRUE(RunUntil([&] { return In("Menu"); }, 5));
  EXPECT_EQ(GameController::TryInstance(), nullptr) << "the level scene is gone";
  // A time scale other than 1 would follow the player into the lobby, as it is global and not part
  // of the level scene.
  EXPECT_EQ(Time::timeScale(), 1);
}

// The same start with the shipped lobby: it pays the first level's reward, and the next
// start of the game goes from the splash to the lobby.
class SceneFlowWithLobby : public SceneFlow {
 protected:
  SceneFlowWithLobby() : SceneFlow(/*realLobby=*/true) {}
};

TEST_F(SceneFlowWithLobby, AfterWinningTheFirstLevelTheNextStartGoesToTheLobby) {
  Boot();
  // The order of the two conditions matters: SplashPlay() is null until the splash is there, and
  // In() guards the call on it.
  ASSERT_TRUE(RunUntil([&] { return In("Splash") && SplashPlay()->IsInteractable(); }, 6));
  ASSERT_TRUE(Button::PressByPath(engine(), kSplashPlay));
  ASSERT_TRUE(RunUntil([&] { return In("Hotel_1_1"); }, 5));
  runner->driver().SetPlayerFactory([] { return app::MakeBot("expert", 1); });
  ASSERT_TRUE(RunUntil([&] { return runner->Showing("WinState"); }, 400));
  RunReal(1.1);
  ASSERT_TRUE(runner->PressButton("LevelCanvas/MainStates/WinState/Panel/ContinueButton"));
  ASSERT_TRUE(RunUntil([&] { return In("Menu"); }, 5));
  RunReal(5);  // the lobby's reward sequence
  EXPECT_TRUE(LevelDataController::IsLevelWon(1, 1));
  EXPECT_GT(DataController::Instance()->Coin(), 0);
  // The first game is shut down completely before the second starts, since both use the same save
  // folder and the same singletons.
  runner.reset();

  // Cleared so that the count at the end covers the second start alone, in which the level must
  // not be loaded even for a moment.
  loaded.clear();
  Boot();
  ASSERT_TRUE(RunUntil([&] { return In("Splash") && SplashPlay()->IsInteractable(); }, 6));
  ASSERT_TRUE(Button::PressByPath(engine(), kSplashPlay));
  ASSERT_TRUE(RunUntil([&] { return In("Menu"); }, 5));
  EXPECT_EQ(Loaded("Hotel_1_1"), 0);
}

TEST_F(SceneFlow, APlayerWhoWonTheFirstLevelGoesFromTheSplashToTheLobby) {
  Boot();
  // Comes before the press on Play, which reads the save to choose the next scene.
  WinFirstLevelInSave();
  ASSERT_TRUE(RunUntil([&] { return In("Splash") && SplashPlay()->IsInteractable(); }, 6));
  ASSERT_TRUE(Button::PressByPath(engine(), kSplashPlay));
  ASSERT_TRUE(RunUntil([&] { return In("Menu"); }, 5));
  EXPECT_EQ(Loaded("Hotel_1_1"), 0);
}

TEST_F(SceneFlow, PlayWaitsForTheAdSourceAndStaysTappable) {
  auto ads = std::make_shared<NotStartedAds>();
  // Installed before the boot so that the game finds it from the start.
  AdSource::SetCurrent(ads);
  Boot();
  ASSERT_TRUE(RunUntil([&] { return In("Splash") && SplashPlay()->IsInteractable(); }, 6));
  ASSERT_TRUE(Button::PressByPath(engine(), kSplashPlay));
  RunReal(2);
  EXPECT_TRUE(In("Splash"));
  // While the ads have not started the press leads nowhere, so the button must stay usable. In the
  // normal start it locks after one tap.
  EXPECT_TRUE(SplashPlay()->IsInteractable());
  ads->started = true;
  ASSERT_TRUE(Button::PressByPath(engine(), kSplashPlay));
  EXPECT_TRUE(RunUntil([&] { return In("Hotel_1_1"); }, 5));
}

// When the fetch ends decides when the splash comes, never how often.
TEST_F(SceneFlow, TheSplashLoadsOnceWhicheverOfFetchAndWaitComesFirst) {
  using R = RemoteConfig::FetchResult;
  struct Case {
    const char* name;
    double fetchAfter;  // real seconds after boot; < 0: never
    R result;
    double splashBy;  // the splash change has started by then
  };
  // Without a fetch the splash is asked for after a wait of about 4 seconds, and an earlier end of
  // the fetch, even a failed one, brings it forward. The 0.05 added to each time is three frames
  // of tolerance. A fetch ending at 6 or 30 seconds comes after the splash was asked for and must
  // not load it again.
  const Case cases[] = {
      {"fetch after the wait", 6, R::Activated, 4.05},  {"fetch long after the wait", 30, R::Failed, 4.05},
      {"fetch before the wait", 1, R::Activated, 1.05}, {"failed fetch before the wait", 2, R::Failed, 2.05},
      {"no fetch at all", -1, R::NoValues, 4.05},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto remote = std::make_shared<HeldFetch>();
    RemoteConfig::SetCurrent(remote);
    loaded.clear();
    Boot();
    bool splashAsked = false;
    const double start = Time::realtimeSinceStartup();
    // 32 seconds are 1920 frames, enough to include the latest fetch at 30 seconds and what
    // follows from it.
    for (int i = 0; i < static_cast<int>(32 / kStep); ++i) {
      const double t = Time::realtimeSinceStartup() - start;
      // The stored callback is empty once it has been called, so the fetch ends one time although
      // this condition stays true for the rest of the loop.
      if (c.fetchAfter >= 0 && t >= c.fetchAfter && remote->done) remote->End(c.result);
      // Notes the first change alone and checks it against a window of 0.2 seconds, for example
      // 3.85 to 4.05 when the wait decides.
      if (!splashAsked && flow()->IsChanging()) {
        splashAsked = true;
        EXPECT_LE(t, c.splashBy);
        EXPECT_GE(t, c.splashBy - 0.2);
      }
      engine().Frame(kStep);
    }
    EXPECT_TRUE(splashAsked);
    EXPECT_EQ(Loaded("Splash"), 1);
    EXPECT_TRUE(In("Splash"));
    // A failed or absent fetch still leads to the splash but must not be reported as finished.
    EXPECT_EQ(RemoteConfigController::Instance()->isFetchFinished, c.fetchAfter >= 0 && c.result == R::Activated);
    runner.reset();
  }
}

// Tools and tests open a scene straight after the boot; the boot's wait ending later
// must not pull the game out of it to the splash.
TEST_F(SceneFlow, AWaitEndingAfterASceneWasOpenedDirectlyLeavesThatScene) {
  auto remote = std::make_shared<HeldFetch>();
  RemoteConfig::SetCurrent(remote);
  Boot();
  ASSERT_TRUE(engine().Scenes().LoadSceneNow("Menu"));
  // Six seconds take the game past the boot's wait of about four while the fetch is still held.
  // The fetch then ends as well, so both of the triggers for the splash are tried.
  RunReal(6);
  remote->End(RemoteConfig::FetchResult::Activated);
  RunReal(2);
  EXPECT_EQ(Active(), "Menu");
  EXPECT_EQ(Loaded("Splash"), 0);
  EXPECT_FALSE(flow()->IsChanging());
}

TEST_F(SceneFlow, AServiceThatCannotRunLogsAnErrorAndStillLoadsTheSplash) {
  auto remote = std::make_shared<HeldFetch>();
  RemoteConfig::SetCurrent(remote);
  Boot();
  // Set after the boot, so an error logged while booting would still fail the test.
  errorsExpected = true;
  remote->End(RemoteConfig::FetchResult::DependenciesMissing);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().find("dependencies"), std::string::npos);
  // Two seconds is less than the boot's own wait, so the splash must have been brought on by the
  // failed service and not by the wait running out.
  EXPECT_TRUE(RunUntil([&] { return In("Splash"); }, 2));
}

TEST_F(SceneFlow, TheLoadingBarNeverGoesBackAndEndsFull) {
  Boot();
  ASSERT_TRUE(RunUntil([&] { return In("Splash"); }, 6));
  flow()->LoadScene("Hotel_1_1");
  std::vector<float> widths;
  float fullWidth = 0;
  // The widths are collected after each frame during the change. Frames without the overlay or its
  // mask are skipped, because the overlay exists for part of the change.
  ASSERT_TRUE(RunUntil([&] { return In("Hotel_1_1"); }, 6,
                       [&] {
                         Scene* overlay = engine().Scenes().GetSceneByName(SceneController::kLoadingScene);
                         if (!overlay) return;
                         std::vector<LoadSceneController*> screens;
                         overlay->FindComponents(screens);
                         if (screens.empty() || !screens.front()->mask) return;
                         fullWidth = screens.front()->maskWidth;
                         widths.push_back(screens.front()->mask->sizeDelta.x);
                       }));
  ASSERT_GT(fullWidth, 0);
  ASSERT_FALSE(widths.empty());
  for (std::size_t i = 1; i < widths.size(); ++i) EXPECT_GE(widths[i], widths[i - 1]) << "frame " << i;
  // The last width seen before the overlay disappeared has to be the full one, or the bar would
  // vanish unfinished.
  EXPECT_FLOAT_EQ(widths.back(), fullWidth);
}

TEST(LoadingBar, WhileUnloadingMovesAtMostOneStepTowardsHalfAndNeverBack) {
  struct Case {
    float shown, progress, expected;
  };
  // The unload fills the first half of the bar, so the target is half the progress, with progress
  // held between 0 and 1. From 0.3 with progress 1 the target is 0.5 and one step of 0.06 gives
  // 0.36; from 0.48 the step is cut short at 0.5. From 0.2 with progress 0.5 the target 0.25 is
  // within one step. A progress of -3 counts as 0 and 7 as 1.
  const Case cases[] = {
      {0, 0, 0},          {0, 1, 0.06f},       {0.3f, 1, 0.36f}, {0.48f, 1, 0.5f},
      {0.3f, 0.2f, 0.3f},  // the unload's progress reads lower than the bar: the bar stays
      {0.5f, 0.1f, 0.5f}, {0.2f, 0.5f, 0.25f}, {0, -3, 0},       {0.1f, 7, 0.16f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(SceneController::NextUnloadValue(c.shown, c.progress), c.expected)
        << c.shown << " with progress " << c.progress;
}

TEST_F(SceneFlow, ASecondChangeWaitsForTheRunningOneAndARepeatIsDropped) {
  Boot();
  ASSERT_TRUE(RunUntil([&] { return In("Splash"); }, 6));
  loaded.clear();
  int mostOverlays = 0;
  // Called after each frame to record the largest number of loading overlays that existed at one
  // time.
  auto countOverlays = [&] {
    int n = 0;
    for (Scene* s : engine().Scenes().LoadedScenes()) n += s->name() == SceneController::kLoadingScene;
    mostOverlays = std::max(mostOverlays, n);
  };
  flow()->LoadScene("Hotel_1_1");
  // A few frames let the first change get under way, so that the requests below arrive while it is
  // running.
  Frames(3);
  ASSERT_TRUE(flow()->IsChanging());
  flow()->LoadScene("Hotel_1_1");  // a second tap on the same button
  flow()->LoadScene("Hotel_1_2");  // replaced by the next request while it waits
  flow()->LoadScene("Menu");
  ASSERT_TRUE(RunUntil([&] { return In("Menu"); }, 10, countOverlays));
  // Runs on after the lobby is reached, so that a request wrongly kept in the queue would have
  // time to show itself.
  RunReal(2);
  // One overlay for each of the two changes that took place. Hotel_1_2 must not appear, because a
  // single request can wait and the later one for the lobby took its place.
  const std::vector<std::string> expected = {"Loading", "Hotel_1_1", "Loading", "Menu"};
  EXPECT_EQ(loaded, expected);
  EXPECT_EQ(mostOverlays, 1);
  EXPECT_TRUE(In("Menu"));
  EXPECT_EQ(engine().Scenes().GetSceneByName("Hotel_1_1"), nullptr);
}

TEST_F(SceneFlow, AMissingSceneFallsBackToTheLobbyThenTheSplash) {
  Boot();
  ASSERT_TRUE(RunUntil([&] { return In("Splash"); }, 6));
  errorsExpected = true;
  flow()->LoadScene("Hotel_9_9");
  EXPECT_TRUE(RunUntil([&] { return In("Menu"); }, 6));
  // With the lobby's file gone as well, the same request has to fall through to the splash. This
  // works on the fixture's copy of the assets.
  std::filesystem::remove(assets.path() / "scenes" / "Menu.json");
  flow()->LoadScene("Hotel_9_9");
  EXPECT_TRUE(RunUntil([&] { return In("Splash"); }, 6));
  EXPECT_FALSE(errors.empty());
}

// Where the level's end screens lead, through the real scene flow.
TEST_F(SceneFlow, LosingOrQuittingALevelLeadsToTheLobby) {
  struct Case {
    const char* name;
    std::vector<std::string> presses;  // in order, each once it can be pressed
  };
  // Retry leads to the lobby just as quitting does, and not straight back into the level. The
  // third case needs three presses, as quitting from the pause screen asks for confirmation.
  const Case cases[] = {
      {"lose, then quit", {"LevelCanvas/MainStates/LoseState/Panel/QuitButton"}},
      {"lose, then retry", {"LevelCanvas/MainStates/LoseState/Panel/RetryButton"}},
      {"quit from the pause screen",
       {"LevelCanvas/MainStates/PlayState/Pause", "LevelCanvas/MainStates/PauseState/Panel/QuitButton",
        "LevelCanvas/MainStates/QuitState/Panel/ConfirmButton"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app::SimOptions o;
    o.assets = assets.path();
    // Here the runner opens the level through Setup(), so the splash is not part of this test.
    o.chapter = 1;
    o.level = 1;
    runner = std::make_unique<app::LevelRunner>(o);
    std::string error;
    ASSERT_TRUE(runner->Setup(&error)) << error;
    // The idle bot does not win, which brings up the lose screen for the first two cases without
    // any input from the test.
    runner->driver().SetPlayerFactory([] { return app::MakeBot("idle", 1); });
    const int lostBefore = DataController::Instance()->gameData->lostCount;
    for (const auto& path : c.presses) {
      // The press is part of the condition and stands last, so it is tried once the button exists,
      // is interactable and no screen is in transition. A successful press ends the wait. 200
      // seconds leave room for the idle player to lose first.
      const bool pressed = RunUntil(
          [&] {
            GameObject* o = engine().Scenes().Find(path);
            Button* b = o ? o->GetComponent<Button>() : nullptr;
            ScreenStateMachine* main = nullptr;
            if (GameObject* m = engine().Scenes().Find("LevelCanvas/MainStates"))
              main = m->GetComponent<ScreenStateMachine>();
            return b && b->IsInteractable() && (!main || !main->IsTransitioning()) && runner->PressButton(path);
          },
          200);
      ASSERT_TRUE(pressed) << path;
      // 70 frames are about 1.17 seconds, just over the one second that the end screens demand
      // between presses.
      Frames(70);  // presses on the end screens are a second apart
    }
    ASSERT_TRUE(RunUntil([&] { return In("Menu"); }, 10));
    // A lost or abandoned level must not carry any coins over to the lobby.
    EXPECT_EQ(LevelDataController::Instance()->totalCoinGain <= 0, true);
    // Quitting from the pause screen counts as a loss too, so the counter has to rise in all three
    // cases.
    EXPECT_GT(DataController::Instance()->gameData->lostCount, lostBefore);
    EXPECT_EQ(Time::timeScale(), 1);
    runner.reset();
  }
}

}  // namespace
}  // namespace hotel::test
