/*
 * Carries one run of the game: it starts the engine, opens a level, steps frames and turns the
 * session's counters into a result. StartEngine is the first step of each way to boot, and it sets
 * engine_ and driver_, so frames, taps and searches need it to have succeeded. Play repeats Frame;
 * inside a frame the LevelDriver lets the player act, and the player's taps come back through
 * TapItem, TapNamed and PressButton. The session is looked up afresh on each use, because it is
 * null while no level is open.
 */
#include "app/common/LevelRunner.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/common/LevelDriver.h"
#include "content/SceneLoader.h"
#include "core/GameController.h"
#include "core/MessageManager.h"
#include "core/SceneController.h"
#include "data/DataController.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "data/LevelRules.h"
#include "gameplay/CustomerFactory.h"
#include "machines/MachineBase.h"
#include "platform/DataFolderLock.h"
#include "platform/DateTime.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Template.h"
#include "platform/input/InputSystem.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Physics2D.h"
#include "platform/selection/SelectionInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenStateMachine.h"
#include "services/RemoteConfigController.h"

namespace hotel::app {
namespace {

// Far beyond any level's time with all its continuations: a stuck level still ends.
constexpr double kMaxGameSeconds = 3600;
constexpr const char* kSecondChancePanel = "LevelCanvas/SubStates/SecondChanceState/Panel/";

// Searches depth first and returns the first match, testing an object before its children. An
// object queued for destruction hides its whole subtree; an inactive one is no match itself, but
// the search still goes on below it.
GameObject* FindIn(GameObject* o, const std::string& name) {
  if (!o || o->destroyQueued()) return nullptr;
  if (o->name == name && o->activeInHierarchy()) return o;
  for (auto& c : o->children())
    if (auto* f = FindIn(c.get(), name)) return f;
  return nullptr;
}

}  // namespace

// The ordered JSON type keeps the keys in the order written here, so equal results give equal
// text. A level stopped early prints "lose" with finished false, so read the two together. Game
// time is rounded to milliseconds: 12.34567 becomes 12.346.
std::string LevelResult::ToJson() const {
  nlohmann::ordered_json j;
  j["level"] = level;
  j["seed"] = seed;
  j["result"] = won ? "win" : "lose";
  j["finished"] = finished;
  j["coinGain"] = coinGain;
  j["likeGain"] = likeGain;
  j["happyGain"] = happyGain;
  j["servedGain"] = servedGain;
  j["guestOut"] = guestOut;
  j["throwCount"] = throwCount;
  j["noServeCount"] = noServeCount;
  j["retryCount"] = retryCount;
  j["gameTime"] = std::round(gameTime * 1000) / 1000;
  j["frames"] = frames;
  return j.dump();
}

LevelRunner::LevelRunner(SimOptions options, bool fixWallClock)
    : options_(std::move(options)), fixWallClock_(fixWallClock) {}

// The observer goes first, since it captures this runner and writes to its trace. The engine is
// then taken down while the fixed clock and the settings override still hold; both were set
// through static calls and would otherwise outlast the runner.
LevelRunner::~LevelRunner() {
  MessageManager::observer = nullptr;
  engine_.reset();
  if (fixWallClock_) WallClock::ClearFixed();
  if (offline_) Settings::Override(std::nullopt);
}

GameController* LevelRunner::session() const { return GameController::TryInstance(); }

// Gives 0 without a session, so a script press timed at 0 is already due on the splash or in the
// lobby.
double LevelRunner::SessionTime() const {
  auto* s = session();
  return s ? Time::time() - s->startTimeStamp : 0;
}

bool LevelRunner::StartEngine(std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // The lock is taken before the engine exists, so a folder that cannot be locked fails the start
  // before the engine touches it. An empty folder option takes no lock.
  if (!options_.data.empty()) {
    std::string why;
    lock_ = DataFolderLock::Acquire(options_.data, &why);
    if (!lock_) return fail(why);
  }
  // The save generation and the clock are set before the engine is built, so the boot scene
  // already starts under them.
  DataController::StartGeneration() = options_.saveGeneration;
  if (fixWallClock_) WallClock::SetFixed(DateTime::FromSecondsSince2000(9.5e8, DateTimeKind::Utc), 0);
  EngineOptions eo;
  eo.seed = options_.seed;
  eo.assetsDir = options_.assets;
  eo.dataDir = options_.data;
  engine_ = std::make_unique<Engine>(eo);
  Engine& e = *engine_;
  if (fixWallClock_) {
    // The simulator plays offline unless the environment names a server: answers that
    // arrive on the machine's own time would make two runs of one seed differ.
    BuildSettings s = Settings::Current();
    // Each address is judged by itself, and by whether its variable is present: naming one server
    // leaves the other two cleared.
    for (auto [env, url] :
         {std::pair{"HOTEL_API_BASE_URL", &s.apiBaseUrl}, std::pair{"HOTEL_API_TEST_BASE_URL", &s.apiTestBaseUrl},
          std::pair{"HOTEL_BACKEND_BASE_URL", &s.backendBaseUrl}})
      if (!std::getenv(env)) url->clear();
    // The flag tells the destructor that there is an override to lift.
    Settings::Override(s);
    offline_ = true;
  }
  // First in the input phase: its taps are handled in the same frame, as a finger's are.
  driver_ = e.AddSystem<LevelDriver>(*this);
  InputSystem::Of(e);
  Physics2D::Of(e);
  SelectionInput::Of(e);
  NavigationSystem::Of(e);
  TemplateLibrary::Of(e);
  SceneLoader::Install(e);

  // Hooked up before the boot scene loads, so messages sent during the load are traced too. Each
  // message becomes one JSON line with the time rounded to milliseconds.
  if (!options_.trace.empty()) {
    trace_.open(options_.trace);
    if (!trace_) return fail("cannot write the trace file '" + options_.trace.string() + "'");
    MessageManager::observer = [this](const Message& m) {
      nlohmann::ordered_json j{{"t", std::round(Time::time() * 1000) / 1000}, {"message", PellMessageTypeName(m.type)}};
      trace_ << j.dump() << '\n';
    };
  }
  if (!e.Scenes().LoadSceneNow("Boot")) return fail("the boot scene could not be built");
  if (!SceneController::TryInstance()) return fail("the boot scene has no scene controller");
  return true;
}

bool LevelRunner::Boot(std::string* error) { return StartEngine(error); }

bool LevelRunner::BootWithoutSplash(std::string* error) {
  if (!StartEngine(error)) return false;
  // Straight to a scene of the caller's: the boot's own way to the splash is dropped.
  if (auto* remote = RemoteConfigController::TryInstance()) remote->hasLoadSplash = true;
  SceneController::Instance()->CancelWaiting();
  // Waits for the loaded save for at most 600 frames, which is 10 seconds of game time at 60 fps.
  // The instance is asked for again on each pass, as it may appear during a frame. The loop also
  // ends when time runs out, so the check below decides whether the boot worked.
  for (int i = 0; i < 600 && !(DataController::TryInstance() && DataController::TryInstance()->gameData); ++i) Frame();
  auto* data = DataController::TryInstance();
  if (!data || !data->gameData || !LevelDataController::TryInstance() || !HotelDataController::TryInstance()) {
    if (error) *error = "the game's controllers did not start";
    return false;
  }
  return true;
}

bool LevelRunner::Setup(std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (!BootWithoutSplash(error)) return false;
  auto* levels = LevelDataController::TryInstance();
  auto* hotels = HotelDataController::TryInstance();
  const LevelData* level = levels->GetLevelData(options_.chapter, options_.level);
  if (!level)
    return fail("no level " + std::to_string(options_.chapter) + "_" + std::to_string(options_.level) +
                " in the tables");
  const HotelData* hotel = hotels->GetHotelDataById(options_.chapter);
  if (!hotel) return fail("no hotel " + std::to_string(options_.chapter) + " in the tables");
  // Set before the scene opens; Result also takes the level's name from here rather than from the
  // options.
  levels->currentLevel = *level;
  const std::string sceneName = hotel->sceneName + level->suffix;
  sceneName_ = sceneName;
  if (!SceneController::Instance()->OpenNow(sceneName))
    return fail("the level scene '" + sceneName + "' could not be built");
  // One frame runs before the session is looked for, which gives the new scene's objects a chance
  // to start.
  Frame();
  if (!session()) return fail("the level scene '" + sceneName + "' has no session controller");
  return true;
}

// The flush pushes out buffered lines so that a failing last write shows in the stream's state. An
// earlier failure shows as well, because a stream keeps its error state.
std::string LevelRunner::TraceError() {
  if (options_.trace.empty()) return {};
  trace_.flush();
  return trace_ ? std::string() : "writing the trace file '" + options_.trace.string() + "' failed";
}

void LevelRunner::Frame() {
  engine_->Frame(1.0 / options_.fps);
  if (trace_) TraceCounters();
  // Taken once, on the first frame seen in the Ending phase; a negative value means not taken yet.
  // The minimum caps the time when the remaining time has gone below zero: a total of 90 with 30
  // left gives 60, and with -5 left it gives 90, not 95.
  if (measuredGameTime_ < 0)
    if (auto* s = session(); s && s->phase() == GameController::Phase::Ending)
      measuredGameTime_ = std::min<double>(s->TotalTime(), s->TotalTime() - s->RemainTime());
}

// Writes a line only when the counters' text differs from the last one written. The fixed key
// order makes this text comparison work.
void LevelRunner::TraceCounters() {
  auto* s = session();
  if (!s) return;
  nlohmann::ordered_json c{{"coinGain", s->coinGain},         {"likeGain", s->likeGain},
                           {"happyGain", s->happyGain},       {"servedGain", s->servedGain},
                           {"guestOut", s->guestOut},         {"throwCount", s->throwCount},
                           {"noServeCount", s->noServeCount}, {"retryCount", s->retryCount}};
  std::string now = c.dump();
  if (now == lastCounters_) return;
  lastCounters_ = now;
  nlohmann::ordered_json j{{"t", std::round(Time::time() * 1000) / 1000}, {"counters", c}};
  trace_ << j.dump() << '\n';
}

// Without a session this gives only the level's name and the seed, with finished false. Setting
// the player also drops any player factory the driver had.
LevelResult LevelRunner::Play(Player* player) {
  GameController* s = session();
  if (!s) {
    LevelResult r;
    r.level = std::to_string(options_.chapter) + "_" + std::to_string(options_.level);
    r.seed = options_.seed;
    return r;
  }
  driver_->SetPlayer(player);
  const std::int64_t startFrame = Time::frameCount();
  const double endAt = Time::realtimeSinceStartup() + kMaxGameSeconds;
  measuredGameTime_ = -1;
  // The session is fetched again on each pass because a frame may close the level. The loop ends
  // at the Over phase, when the session is gone, at the time cap or at the frame limit. A negative
  // limit means none, and 0 plays no frame. Frames are counted from startFrame, so those of the
  // boot are left out.
  while ((s = session()) && s->phase() != GameController::Phase::Over && Time::realtimeSinceStartup() < endAt &&
         (options_.frames < 0 || Time::frameCount() - startFrame < options_.frames))
    Frame();
  LevelResult r = Result();
  r.frames = Time::frameCount() - startFrame;
  return r;
}

// May be called at any moment. It prefers the game time kept at Ending and otherwise works out the
// time so far. A win counts only once the level is Over, so a stopped level is not reported as
// won.
LevelResult LevelRunner::Result() const {
  LevelResult r;
  GameController* s = session();
  const auto* levels = LevelDataController::TryInstance();
  if (levels && levels->currentLevel)
    r.level = std::to_string(levels->currentLevel->chapter) + "_" + std::to_string(levels->currentLevel->id);
  else
    r.level = std::to_string(options_.chapter) + "_" + std::to_string(options_.level);
  r.seed = options_.seed;
  if (!s) return r;
  r.gameTime =
      measuredGameTime_ >= 0 ? measuredGameTime_ : std::min<double>(s->TotalTime(), s->TotalTime() - s->RemainTime());
  r.finished = s->phase() == GameController::Phase::Over;
  r.won = r.finished && s->won();
  r.coinGain = s->coinGain;
  r.likeGain = s->likeGain;
  r.happyGain = s->happyGain;
  r.servedGain = s->servedGain;
  r.guestOut = s->guestOut;
  r.throwCount = s->throwCount;
  r.noServeCount = s->noServeCount;
  r.retryCount = s->retryCount;
  return r;
}

GameObject* LevelRunner::FindNamed(const std::string& name) const {
  for (Scene* scene : engine_->Scenes().LoadedScenes())
    for (auto& root : scene->roots())
      if (auto* f = FindIn(root.get(), name)) return f;
  return nullptr;
}

// Only the first machine with the id is tried, and its answer is final: if it refuses the tap, no
// other machine with the same id is asked.
bool LevelRunner::TapItem(int itemId) {
  for (Scene* scene : engine_->Scenes().LoadedScenes()) {
    std::vector<MachineBase*> machines;
    scene->FindComponents(machines);
    for (auto* m : machines)
      if (m->id == itemId) return SelectionInput::Of(*engine_)->SelectObject(&m->gameObject());
  }
  return false;
}

// Taps nothing; ScriptPlayer uses it after a missed tap to tell a machine that refused from an id
// the level lacks.
bool LevelRunner::HasItem(int itemId) const {
  for (Scene* scene : engine_->Scenes().LoadedScenes()) {
    std::vector<MachineBase*> machines;
    scene->FindComponents(machines);
    for (auto* m : machines)
      if (m->id == itemId) return true;
  }
  return false;
}

// An object with a button gets only the press; when that fails, it is not selected instead.
bool LevelRunner::TapNamed(const std::string& name) {
  GameObject* o = FindNamed(name);
  if (!o) return false;
  // A screen's button (the HUD's pause button) is pressed; a world object is selected.
  if (auto* button = o->GetComponent<Button>()) return button->Press();
  return SelectionInput::Of(*engine_)->SelectObject(o);
}

bool LevelRunner::PressButton(const std::string& path) { return Button::PressByPath(*engine_, path); }

// A state still in transition does not count, so the driver asks the player for an answer only
// once the screen has settled.
bool LevelRunner::SecondChanceShown() const {
  auto* s = session();
  if (!s) return false;
  if (!s->subStateMachine) return true;  // no screens: the runner answers for the session
  return s->subStateMachine->CurrentStateName() == "SecondChanceState" && !s->subStateMachine->IsTransitioning();
}

// During a scene change nothing counts as showing. A loaded scene matches by its name alone, while
// a screen state must also have finished its transition.
bool LevelRunner::Showing(const std::string& name) const {
  if (auto* flow = SceneController::TryInstance(); flow && flow->IsChanging()) return false;
  for (Scene* scene : engine_->Scenes().LoadedScenes()) {
    if (scene->name() == name) return true;
    std::vector<ScreenStateMachine*> machines;
    scene->FindComponents(machines);
    for (auto* m : machines)
      if (m->CurrentStateName() == name && !m->IsTransitioning()) return true;
  }
  return false;
}

// Goes through the close button where there are screens, and tells the session directly when there
// are none or the press fails, so the offer does not stay open.
void LevelRunner::DeclineSecondChance() {
  auto* s = session();
  if (!s) return;
  if (s->subStateMachine && PressButton(std::string(kSecondChancePanel) + "CloseButton")) return;
  s->OnPlayerCloseSecondChancePanel();
}

// Without screens, a session that has reached its limit gets extra guests and seconds from the
// level rules; otherwise the session's own second chance is used.
void LevelRunner::ContinueWithGems() {
  auto* s = session();
  if (!s) return;
  if (s->subStateMachine && PressButton(std::string(kSecondChancePanel) + "GemButton")) return;
  // Without screens: what the gem button does.
  if (s->LimitReach()) s->AddCustomerAndTime(level_rules::kGemContinueGuests, level_rules::kGemContinueSeconds);
  else
    s->SecondChance();
}

}  // namespace hotel::app
