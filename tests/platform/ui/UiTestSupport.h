#pragma once
#include <string>
#include <vector>

#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"
#include "support/World.h"

namespace hotel::test {

// Stands in for world selection: takes every tap the UI leaves.
struct WorldTaps : PointerHandler {
  std::vector<Vec2> taps;
  int PointerPriority() const override { return 100; }
  bool OnTap(Vec2 p) override {
    taps.push_back(p);
    return true;
  }
};

class UiFixture : public WorldTest {
 protected:
  UiFixture() : ui(UiInput::Of(engine)) { InputSystem::Of(engine)->AddHandler(&world); }
  ~UiFixture() override { InputSystem::Of(engine)->RemoveHandler(&world); }

  GameObject* MakeCanvas(const std::string& name, int order = 0) {
    GameObject* o = Make(name);
    o->AddComponent<Canvas>()->sortingOrder = order;
    return o;
  }
  // A pinned element: `center` in canvas units (y up), `size` in canvas units.
  static GameObject* Element(GameObject* parent, const std::string& name, Vec2 center, Vec2 size) {
    GameObject* o = parent->CreateChild(name);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = center;
    rt->sizeDelta = size;
    return o;
  }
  // A button with an image, counting its clicks under `name`.
  GameObject* ButtonAt(GameObject* parent, const std::string& name, Vec2 center, Vec2 size) {
    GameObject* o = Element(parent, name, center, size);
    o->AddComponent<Image>();
    o->AddComponent<Button>()->onClick.Add([this, name] { j.Add("click " + name); });
    return o;
  }
  // Screen points are y down; canvas points y up.
  static Vec2 Screen(Vec2 canvas) { return {canvas.x, Canvas::kScreenHeight - canvas.y}; }
  bool Tap(Vec2 canvasPoint) { return InputSystem::Of(engine)->DeliverTap(Screen(canvasPoint)); }

  UiInput* ui;
  WorldTaps world;
};

}  // namespace hotel::test
