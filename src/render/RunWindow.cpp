#include "render/RunWindow.h"

#include <cstdio>
#include <ctime>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/QuestionPause.h"
#include "platform/ShareSheet.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "render/TextCache.h"
#include "render/Window.h"
#include "render/audio/WindowAudio.h"

namespace hotel {
namespace {

double ThreadCpuSeconds();

// Puts drawing at its place in the engine's frame (after LateUpdate, before the
// end-of-frame routines and deferred destruction). Idle while no window runs.
class DrawPhase : public EngineSystem {
 public:
  void Attach(Renderer* renderer, Engine* engine) {
    renderer_ = renderer;
    engine_ = engine;
  }
  void SetLetterbox(const Letterbox& box) { box_ = box; }
  void SetAskingToQuit(bool asking) { askingToQuit_ = asking; }
  void OnDraw() override {
    if (!renderer_) return;
    const double before = ThreadCpuSeconds();
    renderer_->DrawFrame(*engine_, box_);
    if (askingToQuit_)
      renderer_->DrawQuestion(
          Localization::Get("quit_game", "Quit the game?"),
          Localization::Get("quit_game_help", "Esc again: quit    Any other key or a tap: keep playing"));
    drawCpu += ThreadCpuSeconds() - before;
  }
  double drawCpu = 0;  // CPU seconds spent drawing, for the profile

 private:
  Renderer* renderer_ = nullptr;
  Engine* engine_ = nullptr;
  Letterbox box_;
  bool askingToQuit_ = false;
};

using Clock = std::chrono::steady_clock;

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The value below which `share` of the samples lie (nearest rank); reorders them.
double Percentile(std::vector<float>& samples, double share) {
  if (samples.empty()) return 0;
  const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(samples.size())));
  const auto at = samples.begin() + static_cast<std::ptrdiff_t>(std::clamp<std::size_t>(rank, 1, samples.size()) - 1);
  std::nth_element(samples.begin(), at, samples.end());
  return *at;
}

double SecondsBetween(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

}  // namespace

int RunWindow(Engine& engine, const WindowOptions& options) {
  auto window = Window::Open({options.title, options.width, options.height, options.vsync});
  if (!window) return 1;
  int exitCode = 0;
  {
    WindowAudio audio(engine);
    TextCache text(window->renderer(), options.fonts);
    Renderer renderer(window->renderer(), text);
    DrawPhase* phase = engine.GetSystem<DrawPhase>();
    if (!phase) phase = engine.AddSystem<DrawPhase>();
    phase->Attach(&renderer, &engine);
    // Shares read the frame just drawn (the game asks at the end of a frame, before it is shown).
    ShareSheet::Installed() = {
        [r = window->renderer()](const std::filesystem::path& f) { return SaveScreenshot(r, f); },
        [](const std::string& t) { return SDL_SetClipboardText(t.c_str()) == 0; }};
    const std::filesystem::path pictures =
        options.picturesFolder.empty() ? ScreenshotFolder(engine.Options().dataDir) : options.picturesFolder;

    // Without vsync (or where the display ignores it) frames are paced to about 60 a second.
    constexpr double kFrameTime = 1.0 / 60.0;
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    double frameCpu = 0;
    long frames = 0;
    // The logic's CPU time of every frame, for the profile's median and 99th percentile;
    // room for an hour of frames up front, so that profiling adds no allocation per frame.
    std::vector<float> logicMicros;
    if (options.profile) logicMicros.reserve(60 * 60 * 60);
    QuestionPause questionPause;
    for (;;) {
      const WindowRequests requests = window->PumpEvents(engine);
      if (requests.quit) break;
      const Clock::time_point now = Clock::now();
      const double delta = SecondsBetween(last, now);
      last = now;
      phase->SetLetterbox(window->letterbox());
      phase->SetAskingToQuit(window->askingToQuit());
      questionPause.Update(engine.Clock(), window->askingToQuit());
      const double cpuBefore = ThreadCpuSeconds();
      const double drawBefore = phase->drawCpu;
      engine.Frame(delta);
      const double cpu = ThreadCpuSeconds() - cpuBefore;
      frameCpu += cpu;
      ++frames;
      if (options.profile) logicMicros.push_back(static_cast<float>((cpu - (phase->drawCpu - drawBefore)) * 1e6));

      const double elapsed = SecondsBetween(start, Clock::now());
      if (requests.screenshot) SaveScreenshot(window->renderer(), NextScreenshotFile(pictures));
      if (!options.screenshotFile.empty() && elapsed >= options.screenshotAfter) {
        if (!SaveScreenshot(window->renderer(), options.screenshotFile)) exitCode = 1;
        break;
      }
      SDL_RenderPresent(window->renderer());
      text.EndFrame();
      if (options.quitAfter > 0 && elapsed >= options.quitAfter) break;

      const double spent = SecondsBetween(now, Clock::now());
      if (spent < kFrameTime) std::this_thread::sleep_for(std::chrono::duration<double>(kFrameTime - spent));
    }
    if (options.profile && frames > 0) {
      const double draw = phase->drawCpu / static_cast<double>(frames) * 1e6;
      const double all = frameCpu / static_cast<double>(frames) * 1e6;
      std::fprintf(stderr,
                   "profile: %ld frames, CPU per frame: logic %.0f us (median %.0f us, p99 %.0f us), drawing %.0f us\n",
                   frames, all - draw, Percentile(logicMicros, 0.5), Percentile(logicMicros, 0.99), draw);
    }
    ShareSheet::Installed() = {};
    phase->Attach(nullptr, nullptr);
  }
  window.reset();
  // Also ends what SDL started for itself on the way (its desktop bus connection).
  SDL_Quit();
  return exitCode;
}

}  // namespace hotel
