// Cost of the UI's per-tap and per-frame work: hit testing a full screen of
// elements, and advancing many tweens and animators in one frame.
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"

namespace hotel {
namespace {

// A grid of buttons, each with a label child, over a full-screen background.
void BuildGrid(Scene& scene, int count) {
  // The canvas carries the background image itself, so the buttons are its children and lie over
  // it.
  GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<Image>();
  const int columns = 20;
  for (int i = 0; i < count; ++i) {
    GameObject* b = canvas->CreateChild("b" + std::to_string(i));
    auto* rt = b->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    // Buttons fill rows of 20. Button 21 is in column 1 of row 1, at (96, 96). The step of 64
    // leaves 4 units between buttons 60 wide.
    rt->anchoredPosition = {32.f + 64.f * static_cast<float>(i % columns),
                            32.f + 64.f * static_cast<float>(i / columns)};
    rt->sizeDelta = {60, 60};
    b->AddComponent<Image>();
    b->AddComponent<Button>();
    // The label is no raycast target, so a tap on it is meant for the button below.
    b->CreateChild("Label")->AddComponent<Image>()->raycastTarget = false;
  }
}

void BM_HitTest(benchmark::State& state) {
  Engine engine;
  UiInput* ui = UiInput::Of(engine);
  BuildGrid(engine.Scenes().CreateScene("Bench"), static_cast<int>(state.range(0)));
  const Vec2 miss{1279, 1};  // the worst case: every element is tried, the background wins
  for (auto _ : state) benchmark::DoNotOptimize(ui->HitTest(miss));
  // Elements per second, inverted, gives seconds per element. If one test of 200 elements takes 5
  // microseconds, the counter is 25 nanoseconds.
  state.counters["per_element_ns"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HitTest)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_TweensPerFrame(benchmark::State& state) {
  Engine engine;
  TweenSystem::Of(engine);
  Scene& scene = engine.Scenes().CreateScene("Bench");
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* o = scene.CreateObject("t" + std::to_string(i));
    // The endless loop keeps every tween active however many iterations run. Played once, a
    // one-second tween would be over after 60 frames and later iterations would measure idle
    // objects.
    Tween::ScaleTo(o, {2, 2, 2}, 1).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack);
  }
  // The fixed step makes each iteration advance the same game time. A whole engine frame is
  // measured, so the per-tween figure also carries a share of the frame's other work.
  for (auto _ : state) engine.Frame(1.0 / 60);
  state.counters["per_tween_ns"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweensPerFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_AnimatorsPerFrame(benchmark::State& state) {
  Engine engine;
  TweenSystem::Of(engine);
  Scene& scene = engine.Scenes().CreateScene("Bench");
  for (int i = 0; i < state.range(0); ++i) {
    auto* a = scene.CreateObject("a" + std::to_string(i))->AddComponent<Animator>();
    // The state has to be in the list before Play asks for it by name. Setup ends here, so the
    // loop below times only frames.
    a->states = {{"Idle", 0.5f, true, ""}};
    a->Play("Idle");
  }
  for (auto _ : state) engine.Frame(1.0 / 60);
  state.counters["per_animator_ns"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// With 1,000 animators the frame's own fixed cost is spread thin, which brings the counter close
// to the cost of one animator.
BENCHMARK(BM_AnimatorsPerFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hotel
