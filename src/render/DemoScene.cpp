/*
 * Builds a self-running hotel scene from code alone: camera, room, furniture, guests and a HUD,
 * all made of shapes and emoji. BuildDemoScene places the objects through small helpers and
 * attaches components that bring them to life. Those components work out their look from the clock
 * on every Update instead of adding up steps, so the frame rate does not change their pace. Most
 * follow game time, which the pause button stops; the tap marker follows real time and keeps
 * fading during a pause.
 */
#include "render/DemoScene.h"

#include <cmath>
#include <string>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "platform/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hotel {
namespace {

using Rgba = std::array<float, 4>;

// Fills a round clock over `period` seconds of game time, again and again; with
// `phases` it turns from green through yellow to red as it fills.
class DemoClock : public Component {
 public:
  float period = 6;
  float offset = 0;  // seconds ahead
  bool phases = true;
  void Update() override {
    auto* s = gameObject().GetComponent<SpriteRenderer>();
    if (!s) return;
    // The remainder restarts the clock at every full period. With period 9 and offset 5, time 7
    // gives 12 mod 9 = 3, a fill of one third. The period must not be zero.
    const float t = static_cast<float>(std::fmod(Time::time() + offset, period) / period);
    s->SetFillAmount(t);
    if (!phases) return;
    const Rgba green{0.30f, 0.78f, 0.36f, 1}, yellow{0.98f, 0.78f, 0.2f, 1}, red{0.9f, 0.3f, 0.25f, 1};
    // Green lasts for the first half of the fill, yellow up to 0.8, and red for the rest.
    s->fillColor = t < 0.5f ? green : t < 0.8f ? yellow : red;
  }
};

// Strolls between two points along x, facing the way it goes.
class DemoWalker : public Component {
 public:
  float fromX = 0, toX = 1, period = 7;
  void Update() override {
    const double phase = std::fmod(Time::time(), period) / period;  // 0..1
    // The cosine turns the phase into a smooth there-and-back: u is 0 at phase 0, 1 at 0.5 and 0
    // again at 1, slowing down at both ends. With period 7 the walker reaches toX after 3.5 s.
    const float u = static_cast<float>(0.5 - 0.5 * std::cos(phase * 2 * 3.14159265358979));
    Vec3 p = transform().localPosition;
    p.x = fromX + (toX - fromX) * u;
    // A small bob, as of steps.
    p.y = baseY + 0.06f * static_cast<float>(std::abs(std::sin(Time::time() * 7)));
    transform().localPosition = p;
    // The second half of the phase is the way back, so the sprite is mirrored for it.
    if (auto* s = gameObject().GetComponent<SpriteRenderer>()) s->flipX = phase >= 0.5;
  }
  float baseY = 0;
};

// A ring that appears where the finger taps and fades; lets the window's input be seen.
class DemoTapMarker : public Component, public PointerHandler {
 public:
  int PointerPriority() const override { return 200; }
  // Returning false leaves the tap for other handlers, so the marker can show on top of a working
  // button.
  bool OnTap(Vec2 screen) override {
    const Camera* camera = Camera::main();
    if (!camera) return false;
    transform().localPosition = Vec3(camera->ScreenToWorld(screen), -5);
    shownAt_ = Time::realtimeSinceStartup();
    return false;
  }
  void OnEnable() override { InputSystem::Of(Engine::Current())->AddHandler(this); }
  void OnDisable() override { InputSystem::Of(Engine::Current())->RemoveHandler(this); }
  void Update() override {
    auto* s = gameObject().GetComponent<SpriteRenderer>();
    if (!s) return;
    const double age = Time::realtimeSinceStartup() - shownAt_;
    // A negative shownAt_ means no tap has come yet and keeps the ring hidden. After a tap it
    // fades to nothing in 0.6 s while growing to 1.48 times its size.
    s->alpha = shownAt_ < 0 ? 0 : static_cast<float>(std::max(0.0, 1 - age / 0.6));
    const float grow = 1 + static_cast<float>(std::min(age, 0.6)) * 0.8f;
    transform().localScale = {grow, grow, 1};
  }

 private:
  double shownAt_ = -1;
};

// Counts coins up and the level's time down, as a HUD would.
class DemoHud : public Component {
 public:
  // Update uses these four pointers without a null test, so whoever adds the component must fill
  // them all in before its first Update.
  Text* coins = nullptr;
  Text* timer = nullptr;
  Image* timerClock = nullptr;
  Image* goalBar = nullptr;
  void Update() override {
    const double t = Time::time();
    const int coinCount = 1250 + static_cast<int>(t * 3);
    // The thousands and the padded remainder are joined by hand: after 10.5 s the count is 1281,
    // shown as 1,281, and a remainder of 5 would read 005.
    coins->SetText(std::to_string(coinCount / 1000) + "," + Pad3(coinCount % 1000));
    // The countdown starts at 90 and stays at 0 once it gets there; 65 seconds left reads 1:05.
    const int left = std::max(0, 90 - static_cast<int>(t));
    timer->SetText(std::to_string(left / 60) + ":" + (left % 60 < 10 ? "0" : "") + std::to_string(left % 60));
    timerClock->SetFillAmount(static_cast<float>(left) / 90.f);
    // The bar creeps from 0.375 towards 0.475 over five seconds and then jumps back; it is not
    // tied to the coins.
    goalBar->SetFillAmount(0.375f + 0.1f * static_cast<float>(std::fmod(t, 5.0) / 5.0));
  }

 private:
  static std::string Pad3(int v) {
    std::string s = std::to_string(v);
    // Capping the length at 3 keeps the unsigned subtraction from wrapping round for longer
    // numbers.
    return std::string(3 - std::min<std::size_t>(3, s.size()), '0') + s;
  }
};

GameObject* UiChild(GameObject* parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  GameObject* o = parent->CreateChild(name);
  auto* rt = o->AddComponent<RectTransform>();
  // Equal anchors pin the element to one point of its parent, which makes sizeDelta its actual
  // size. Callers here use the same value for anchor and pivot, so a position is an inset from
  // that corner or edge: {20, -14} at {0, 1} is 20 in and 14 down from the top left.
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return o;
}

Image* UiImage(GameObject* o, const char* sprite, Color color) {
  auto* image = o->AddComponent<Image>();
  image->sprite = sprite;
  image->color = color;
  return image;
}

Text* UiText(GameObject* o, const char* text, int size, TextAlignment alignment, Color color, bool bold = false) {
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = alignment;
  t->color = color;
  t->bold = bold;
  // Labels stay out of pointer hits, so a press on the text reaches the button beneath it.
  t->raycastTarget = false;
  return t;
}

// The HUD: coins, the title, the level clock, a pause button and the goal's progress.
void BuildDemoHud(Scene& scene) {
  const Color pill{1, 1, 1, 0.92f}, ink{0.16f, 0.2f, 0.28f, 1};
  GameObject* canvasObject = scene.CreateObject("Canvas");
  canvasObject->AddComponent<Canvas>();
  auto* hud = canvasObject->AddComponent<DemoHud>();

  GameObject* coins = UiChild(canvasObject, "Coins", {0, 1}, {0, 1}, {20, -14}, {170, 48});
  UiImage(coins, "roundrect", pill);
  UiImage(UiChild(coins, "Icon", {0, 0.5f}, {0, 0.5f}, {8, 0}, {36, 36}), "🪙", Color::White());
  hud->coins = UiText(UiChild(coins, "Amount", {0, 0.5f}, {0, 0.5f}, {52, 0}, {110, 40}), "", 24,
                      TextAlignment::MiddleLeft, ink, true);

  GameObject* title = UiChild(canvasObject, "Title", {0.5f, 1}, {0.5f, 1}, {0, -14}, {440, 48});
  UiImage(title, "roundrect", pill);
  UiText(title->CreateChild("Label"), "Grand Hotel  \xE2\x80\x94  tap anywhere", 24, TextAlignment::MiddleCenter, ink);

  // The pause button takes up 20 to 72 units from the right edge; an inset of 84 leaves a gap of
  // 12 between the two.
  GameObject* timer = UiChild(canvasObject, "Timer", {1, 1}, {1, 1}, {-84, -14}, {128, 48});
  UiImage(timer, "roundrect", pill);
  GameObject* face = UiChild(timer, "Face", {0, 0.5f}, {0, 0.5f}, {8, 0}, {34, 34});
  UiImage(face, "circle", {0.22f, 0.22f, 0.28f, 1});
  // The 27-unit fill inside the 34-unit face leaves a dark rim of 3.5 all round.
  hud->timerClock = UiImage(UiChild(face, "Fill", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {27, 27}), "circle",
                            {0.35f, 0.8f, 0.4f, 1});
  hud->timerClock->fillMethod = FillMethod::Radial360;
  hud->timer = UiText(UiChild(timer, "Time", {0, 0.5f}, {0, 0.5f}, {50, 0}, {72, 40}), "", 24,
                      TextAlignment::MiddleLeft, ink, true);

  GameObject* pause = UiChild(canvasObject, "PauseButton", {1, 1}, {1, 1}, {-20, -14}, {52, 48});
  UiImage(pause, "roundrect", {0.98f, 0.58f, 0.24f, 1});
  auto* button = pause->AddComponent<Button>();
  Text* pauseLabel = UiText(pause->CreateChild("Label"), "II", 24, TextAlignment::MiddleCenter, Color::White(), true);
  button->onClick.Add(button, [pauseLabel] {
    // This is the state being switched to, not the present one: running time means the click
    // pauses. Resuming always sets the scale to 1, whatever it was before.
    const bool paused = Time::timeScale() > 0;
    Time::SetTimeScale(paused ? 0.f : 1.f);
    pauseLabel->SetText(paused ? "\xE2\x96\xB6" : "II");
  });

  GameObject* goal = UiChild(canvasObject, "Goal", {0, 0}, {0, 0}, {20, 16}, {300, 64});
  UiImage(goal, "roundrect", pill);
  UiText(UiChild(goal, "Label", {0, 1}, {0, 1}, {14, -6}, {272, 26}), "Goal: 8 happy guests", 18,
         TextAlignment::MiddleLeft, ink);
  GameObject* bar = UiChild(goal, "Bar", {0, 0}, {0, 0}, {14, 12}, {272, 16});
  UiImage(bar, "roundrect", {0.86f, 0.86f, 0.9f, 1});
  hud->goalBar = UiImage(bar->CreateChild("Fill"), "roundrect", {0.35f, 0.8f, 0.4f, 1});
  hud->goalBar->fillMethod = FillMethod::Horizontal;
}

// The position is local, so for a child object it counts from the parent, depth included. Larger z
// lies further back.
SpriteRenderer* Sprite(GameObject* o, Vec3 at, const char* shape, Rgba color, Vec2 size) {
  o->transform.localPosition = at;
  auto* s = o->AddComponent<SpriteRenderer>();
  s->shape = shape;
  s->color = color;
  s->size = size;
  return s;
}

SpriteRenderer* Emoji(GameObject* o, Vec3 at, const char* emoji, float height) {
  o->transform.localPosition = at;
  auto* s = o->AddComponent<SpriteRenderer>();
  s->emoji = emoji;
  s->emojiSize = height;
  return s;
}

// A soft shadow under something that stands on the floor.
void Shadow(GameObject* parent, float y, float width) {
  // The shadow is a child, half a unit behind its owner, and so moves and bobs along with it.
  Sprite(parent->CreateChild("Shadow"), {0, y, 0.5f}, "ellipse", {0.25f, 0.15f, 0.1f, 0.18f},
         {width, width * 0.26f});
}

SpriteRenderer* Clock(GameObject* parent, Vec3 at, float diameter) {
  // The clock gets an object of its own, and callers add DemoClock to that object because
  // DemoClock looks for the renderer beside itself.
  auto* s = Sprite(parent->CreateChild("Clock"), at, "circle", {1, 1, 1, 0.95f}, {diameter, diameter});
  s->outlineColor = {0.22f, 0.22f, 0.28f, 1};
  s->outlineWidth = diameter * 0.09f;
  s->fillMethod = "radial";
  return s;
}

}  // namespace

void BuildDemoScene(Engine& engine) {
  Scene& scene = engine.Scenes().CreateScene("Demo");
  engine.Scenes().SetActiveScene(&scene);

  GameObject* cameraObject = scene.CreateObject("Main Camera");
  cameraObject->AddComponent<Camera>()->worldHeight = 12;

  // Room: wall, skirting, floor; 21.3 x 12 world units are on screen.
  Sprite(scene.CreateObject("Wall"), {0, 3.75f, 20}, "rect", {0.56f, 0.79f, 0.80f, 1}, {21.4f, 4.5f});
  // The wall's lower edge (3.75 - 2.25) and the floor's upper edge (-2.25 + 3.75) meet at y = 1.5;
  // the skirting covers the joint from one unit nearer.
  Sprite(scene.CreateObject("Skirting"), {0, 1.5f, 19}, "rect", {0.40f, 0.58f, 0.60f, 1}, {21.4f, 0.22f});
  Sprite(scene.CreateObject("Floor"), {0, -2.25f, 20}, "rect", {0.95f, 0.84f, 0.67f, 1}, {21.4f, 7.5f});
  // The six lines run from y = 0.5 down to -5.75, just inside the floor's lower edge at -6.
  for (int i = 0; i < 6; ++i)
    Sprite(scene.CreateObject("Board"), {0, 0.5f - i * 1.25f, 19}, "rect", {0.88f, 0.76f, 0.58f, 1}, {21.4f, 0.05f});

  // Windows on the wall.
  for (float x : {-7.6f, 7.6f}) {
    GameObject* w = scene.CreateObject("Window");
    auto* frame = Sprite(w, {x, 3.7f, 18}, "roundrect", {0.80f, 0.93f, 1.0f, 1}, {2.8f, 2.0f});
    frame->outlineColor = {1, 1, 1, 1};
    frame->outlineWidth = 0.14f;
    frame->cornerRadius = 0.2f;
    Emoji(w->CreateChild("Sky"), {0, 0.1f, -0.5f}, x < 0 ? "🌤️" : "☁️", 1.0f);
  }

  // Reception desk with its bell.
  GameObject* desk = scene.CreateObject("Reception");
  auto* top = Sprite(desk, {-6.2f, 0.1f, 5}, "roundrect", {0.63f, 0.40f, 0.26f, 1}, {4.4f, 1.4f});
  top->outlineColor = {0.45f, 0.27f, 0.16f, 1};
  top->outlineWidth = 0.1f;
  top->cornerRadius = 0.25f;
  top->label = "Reception";
  top->labelSize = 0.34f;
  // A positive local depth puts the clerk behind the desk, while the bell and the book, at -1,
  // stand in front of it.
  Emoji(desk->CreateChild("Clerk"), {0.2f, 1.05f, 0.5f}, "👩‍💼", 1.3f);
  Emoji(desk->CreateChild("Bell"), {-1.2f, 0.95f, -1}, "🛎️", 0.85f);
  Emoji(desk->CreateChild("Book"), {1.4f, 0.9f, -1}, "📖", 0.7f);

  // A guest strolling in front of the desk with a patience clock over the head.
  GameObject* guest = scene.CreateObject("Guest");
  Emoji(guest, {-2.5f, -1.9f, 0}, "🧑", 1.35f);
  auto* walker = guest->AddComponent<DemoWalker>();
  // The walker sets x and y from its own fields on every Update, so only the depth given to Emoji
  // lasts; baseY repeats the starting height to avoid a jump.
  walker->fromX = -3.2f;
  walker->toX = -0.4f;
  walker->baseY = -1.9f;
  Shadow(guest, -0.66f, 1.0f);
  Clock(guest, {0, 1.1f, -1}, 0.62f)->gameObject().AddComponent<DemoClock>();

  // A guest waiting for a room, further along on the clock.
  GameObject* waiting = scene.CreateObject("WaitingGuest");
  Emoji(waiting, {-7.4f, -3.3f, 0}, "👵", 1.35f);
  Shadow(waiting, -0.66f, 1.0f);
  auto* waitClock = Clock(waiting, {0, 1.1f, -1}, 0.62f)->gameObject().AddComponent<DemoClock>();
  waitClock->period = 9;
  // With a period of 9 this clock starts 5/9 full, already yellow, and turns red 2.2 s later, at
  // 7.2.
  waitClock->offset = 5;

  // Guest rooms along the wall.
  const struct {
    float x;
    const char* number;
  } doors[] = {{-1.6f, "101"}, {5.0f, "102"}};
  for (const auto& d : doors) {
    GameObject* room = scene.CreateObject(std::string("Room") + d.number);
    auto* frame = Sprite(room, {d.x, 2.75f, 18}, "roundrect", {0.47f, 0.33f, 0.25f, 1}, {1.5f, 2.5f});
    frame->cornerRadius = 0.12f;
    frame->outlineColor = {0.98f, 0.94f, 0.86f, 1};
    frame->outlineWidth = 0.1f;
    frame->label = d.number;
    frame->labelAbove = true;
    frame->labelSize = 0.3f;
    Sprite(room->CreateChild("Knob"), {0.45f, -0.1f, -0.5f}, "circle", {0.98f, 0.82f, 0.35f, 1}, {0.16f, 0.16f});
  }

  // Coffee machine with a work clock.
  GameObject* coffee = scene.CreateObject("Coffee");
  auto* base = Sprite(coffee, {2.8f, 0.35f, 5}, "roundrect", {0.36f, 0.40f, 0.48f, 1}, {1.8f, 1.5f});
  base->outlineColor = {0.22f, 0.25f, 0.31f, 1};
  base->outlineWidth = 0.08f;
  base->cornerRadius = 0.3f;
  base->emoji = "☕";
  base->emojiSize = 0.95f;
  base->label = "Coffee";
  base->labelSize = 0.34f;
  auto* work = Clock(coffee, {0, 1.35f, -1}, 0.62f);
  work->fillColor = {0.25f, 0.55f, 0.95f, 1};
  auto* workClock = work->gameObject().AddComponent<DemoClock>();
  workClock->period = 3;
  // Without phases the clock never touches fillColor, so the blue set above stays.
  workClock->phases = false;

  // Flower pot.
  GameObject* flower = scene.CreateObject("Garden");
  auto* pot = Sprite(flower, {7.2f, -2.3f, 2}, "roundrect", {0.80f, 0.42f, 0.28f, 1}, {1.2f, 0.7f});
  pot->cornerRadius = 0.18f;
  pot->label = "Garden";
  pot->labelSize = 0.34f;
  Emoji(flower->CreateChild("Flower"), {0, 1.0f, -0.5f}, "🌻", 1.5f);
  Shadow(flower, -0.4f, 1.5f);

  // Rug with a sofa, a plant by the wall.
  auto* rug = Sprite(scene.CreateObject("Rug"), {1.6f, -4.1f, 15}, "ellipse", {0.86f, 0.47f, 0.42f, 1}, {6.4f, 2.0f});
  rug->outlineColor = {0.98f, 0.88f, 0.70f, 1};
  rug->outlineWidth = 0.12f;
  Emoji(scene.CreateObject("Sofa"), {1.6f, -3.7f, 1}, "🛋️", 1.5f);
  GameObject* plant = scene.CreateObject("Plant");
  Emoji(plant, {-9.6f, -0.2f, 3}, "🪴", 1.4f);
  Shadow(plant, -0.62f, 1.1f);

  BuildDemoHud(scene);

  // Where the finger taps.
  auto* marker = Sprite(scene.CreateObject("TapMarker"), {0, 0, -5}, "circle", {1, 1, 1, 0.25f}, {0.7f, 0.7f});
  marker->outlineColor = {1, 1, 1, 0.95f};
  marker->outlineWidth = 0.08f;
  // Hides the ring until DemoTapMarker takes over its alpha.
  marker->alpha = 0;
  marker->gameObject().AddComponent<DemoTapMarker>();
}

}  // namespace hotel
