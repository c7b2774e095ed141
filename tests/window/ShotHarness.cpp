/*
 * Run drives one picture from start to exit code: it boots an engine on a temporary folder, lets
 * the tool's prepare callback change the save, opens the lobby and hands over to the window loop.
 * The order is fixed, since the data controllers exist only after the boot and the save must be
 * written before the lobby loads. Presser is an engine system that carries out the planned steps
 * while the window runs. Win and DailyRewardTaken are helpers for adjusting the save, and a
 * non-zero result means that no picture was prepared or the window reported a failure.
 */
#include "ShotHarness.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "content/SceneLoader.h"
#include "core/SceneController.h"
#include "data/DataController.h"
#include "data/LevelDataController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStorage.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/selection/SelectionInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "render/RunWindow.h"
#include "screens/level/ScreenServices.h"
#include "screens/rewards/DailyRewardController.h"
#include "screens/rewards/RewardCalendar.h"

namespace hotel::shots {
namespace {

// Runs the planned steps when their time comes.
class Presser : public EngineSystem {
 public:
  Presser(Engine& engine, std::vector<Press> presses) : engine_(engine), presses_(std::move(presses)) {}
  void OnInput() override {
    const double t = Time::realtimeSinceStartup() - start_;
    for (std::size_t i = 0; i < presses_.size(); ++i) {
      Press& p = presses_[i];
      if (done_[i] || t < p.at) continue;
      // Marked before it runs, so a step that fails is reported once and not retried each frame.
      // Steps due in the same frame run in list order, not by their times.
      done_[i] = true;
      // A callback takes precedence over typing, and typing over a press, so a step with several
      // fields set does just the first of these.
      if (p.run) {
        p.run();
      } else if (!p.typed.empty()) {
        GameObject* o = engine_.Scenes().Find(p.path);
        if (auto* field = o ? o->GetComponent<InputField>() : nullptr) field->SetText(p.typed);
        else
          std::fprintf(stderr, "no input field at %s\n", p.path.c_str());
      } else if (!Button::PressByPath(engine_, p.path)) {
        std::fprintf(stderr, "could not press %s\n", p.path.c_str());
      }
    }
  }
  // Run sets this right after adding the system and before the next frame, so step times count
  // from the opened lobby and not from program start.
  double start_ = 0;

 private:
  Engine& engine_;
  std::vector<Press> presses_;
  // Sized from presses_, so it must stay declared after it: members are initialised in declaration
  // order.
  std::vector<bool> done_ = std::vector<bool>(presses_.size());
};

// Being the active scene is not enough; a scene change still under way would get in the way of the
// next load.
bool AtSplash(Engine& engine) {
  Scene* active = engine.Scenes().GetActiveScene();
  auto* flow = SceneController::TryInstance();
  return active && active->name() == "Splash" && flow && !flow->IsChanging();
}

// The boot flow goes on to the splash; the lobby opens from there, as the splash's play
// button opens it.
bool BootToSplash(Engine& engine, const ShotTool& tool, const std::string& shot) {
  if (!tool.ready) {
    // Without a ready test, frames run back to back with a fixed step, up to 120 for the save data
    // and then up to 900 for the splash.
    for (int i = 0; i < 120 && !(DataController::TryInstance() && DataController::TryInstance()->gameData); ++i)
      engine.Frame(1.0 / 60);
    for (int i = 0; i < 900 && !AtSplash(engine); ++i) engine.Frame(1.0 / 60);
    return true;
  }
  // The network answers on real time: frames with short sleeps until it has.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    engine.Frame(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (AtSplash(engine) && tool.ready(shot)) return true;
    if (std::chrono::steady_clock::now() > until) {
      std::fprintf(stderr, "%s\n", tool.notReady.c_str());
      return false;
    }
  }
}

}  // namespace

int Unknown(const std::string& shot) {
  std::fprintf(stderr, "unknown shot '%s'\n", shot.c_str());
  return 2;
}

void LogSceneRequests() {
  ScreenServices::Current().loadScene = [](const std::string& scene, bool) {
    std::fprintf(stderr, "the lobby asked for scene %s\n", scene.c_str());
  };
}

void Win(int hotel, int n) {
  auto* data = DataController::Instance();
  // Level ids start at 1, and an id without a state is skipped, so n may exceed the number of
  // levels.
  for (int id = 1; id <= n; ++id)
    if (LevelState* s = data->GetLevelById(hotel, id)) s->level = 1;
}

void DailyRewardTaken(Engine& engine, std::optional<int> date) {
  engine.Storage().SetInt(DailyRewardController::kLastDateKey,
                          date.value_or(reward_calendar::DateKey(reward_calendar::LocalNow())));
}

int Run(const ShotTool& tool, int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: hotel-%s-shots SHOT FILE.png [WIDTH HEIGHT]\n", tool.name.c_str());
    return 2;
  }
  const std::string shot = argv[1];
  const std::filesystem::path file = argv[2];
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("hotel-" + tool.name + "-shot-" + std::to_string(std::rand()) + shot);
  // The folder name can repeat between runs, and a leftover save would change the picture.
  std::filesystem::remove_all(dataDir);
  // Set before the engine is built, so anything that looks up these variables from then on gets
  // the temporary folder.
  if (tool.privateHome) {
    setenv("HOME", dataDir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dataDir / "config").c_str(), 1);
  }

  EngineOptions eo;
  eo.dataDir = dataDir;
  Engine engine(eo);
  InputSystem::Of(engine);
  SelectionInput::Of(engine);
  TemplateLibrary::Of(engine);
  SceneLoader::Install(engine);
  if (tool.sceneRequests) tool.sceneRequests(shot);
  else
    LogSceneRequests();
  if (!engine.Scenes().LoadSceneNow("Boot")) return 1;
  if (!BootToSplash(engine, tool, shot)) return 1;
  auto* data = DataController::TryInstance();
  auto* levels = LevelDataController::TryInstance();
  if (!data || !data->gameData || !levels) return 1;

  data->gameData->coin = 1250;
  data->gameData->gem = 45;
  if (tool.hearts) data->gameData->heart = *tool.hearts;
  ShotSetup setup{engine, shot, *data, *levels};
  // A non-zero code from the table ends the run before the lobby or a window opens.
  if (const int rc = tool.prepare(setup)) return rc;
  if (setup.initLevels && !levels->latestPassLevel) levels->InitCurrentLevel();
  data->SaveData();
  if (!engine.Scenes().LoadSceneNow("Menu")) return 1;
  // Added only now, so the frames of the boot cannot set off a step.
  auto* presser = engine.AddSystem<Presser>(engine, std::move(setup.presses));
  presser->start_ = Time::realtimeSinceStartup();

  WindowOptions window;
  window.title = tool.title;
  // The size is taken only when both numbers are given; a width alone leaves the defaults.
  if (argc >= 5) {
    window.width = std::atoi(argv[3]);
    window.height = std::atoi(argv[4]);
  }
  window.screenshotAfter = setup.after;
  // HOTEL_SHOT_AFTER overrides the moment (seconds), for looking at a step in between.
  if (const char* at = std::getenv("HOTEL_SHOT_AFTER")) window.screenshotAfter = std::atof(at);
  window.screenshotFile = file;
  const int rc = RunWindow(engine, window);
  std::filesystem::remove_all(dataDir);
  return rc;
}

}  // namespace hotel::shots
