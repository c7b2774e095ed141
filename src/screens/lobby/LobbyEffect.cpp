/*
 * Shows a level's reward on the progress bar and the play button; it pays nothing and reads the
 * passed-level count from LevelDataController. InitProgressBar sets the resting state at once,
 * while SpawnBoxPropEffect and IncreaseLevel animate from what is on screen. The animations run on
 * real time and hold Refs, because their targets may be gone when a callback fires.
 */
#include "screens/lobby/LobbyEffect.h"

#include "data/LevelDataController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/anim/Tween.h"
#include "platform/ui/RectTransform.h"
#include "screens/level/ScreenTools.h"
#include "screens/lobby/LevelReward.h"
#include "screens/lobby/LobbyState.h"

namespace hotel {
namespace {

int Passed() {
  auto* levels = LevelDataController::TryInstance();
  return levels ? levels->GetCurrentTotalPassedLevel() : 0;
}

// An object without a RectTransform is measured by the frame it sits in; a null object gives the
// origin.
Vec2 CanvasCentre(GameObject* o) {
  if (!o) return {0, 0};
  if (auto* rect = o->GetComponent<RectTransform>()) return rect->CanvasRect().center();
  return RectTransform::FrameOf(*o).CanvasRect().center();
}

}  // namespace

void LobbyEffect::InitProgressBar() {
  const int a = LevelReward::BarPosition(Passed());
  // A tenth of the bar per level: 7 levels into the bar fill 0.7 and show the second box sprite.
  if (progressBar) progressBar->SetFillAmount(static_cast<float>(a) * 0.1f);
  screen_tools::SetSprite(halfBox.Get(), boxSprite, a < LevelReward::kBoxEvery ? 0 : 1);
  ShowProgress(Passed());
}

void LobbyEffect::ShowProgress(int passedLevels, bool justPassed) {
  int position = LevelReward::BarPosition(passedLevels);
  // Ten passed levels give position 0; right after the win this reads "10/10" instead of "0/10".
  if (justPassed && position == 0 && passedLevels > 0) position = LevelReward::kBarLength;
  screen_tools::SetText(progressNumber.Get(), std::to_string(position) + "/" + std::to_string(LevelReward::kBarLength));
}

void LobbyEffect::SpawnBoxPropEffect(GameObject* from) {
  Image* bar = progressBar.Get();
  if (bar) {
    // A bar that has just come full (the tenth level) reads 0 of the next ten; the
    // fill runs up to the full bar first.
    const float start = bar->FillAmount();
    Ref<Image> fill = bar;
    // From 0.9 the fill runs to 1, and the cap keeps a full bar from going past it.
    Tween::Value(this, start, std::min(1.f, start + 0.1f), 0.5f,
                 [fill](float v) {
                   if (fill) fill->SetFillAmount(v);
                 })
        .SetDelay(1)
        .SetEase(Ease::Linear)
        .SetRealtime();
  }
  Template* prop = boxProp.Get();
  if (!prop || !from || !bar) return;
  GameObject* layer = flyLayer ? flyLayer.Get() : &gameObject();
  GameObject* box = prop->Instantiate(layer, {});
  auto* rect = box ? box->GetComponent<RectTransform>() : nullptr;
  if (!rect) return;
  // Both anchors sit in the canvas corner, so the anchored position can take canvas coordinates
  // directly.
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->anchoredPosition = CanvasCentre(from);
  Ref<GameObject> flying = box;
  Tween::AnchorPosTo(rect, CanvasCentre(&bar->gameObject()), 1)
      .SetEase(Ease::InOutQuad)
      .SetRealtime()
      .OnComplete([flying] {
        if (flying) Destroy(flying.Get());
      });
}

void LobbyEffect::IncreaseLevel(Text* levelText, const LevelData& next) {
  if (!levelText) return;
  GameObject* o = &levelText->gameObject();
  Tween::ScaleTo(o, {1.25f, 1.25f, 1}, 0.25f).SetEase(Ease::Linear).SetRealtime();
  Ref<Text> text = levelText;
  // The shrink waits out the 0.25 s growth, and the text below changes at that same moment, when
  // the number is largest.
  Tween::ScaleTo(o, {1, 1, 1}, 0.15f).SetDelay(0.25f).SetEase(Ease::Linear).SetRealtime();
  Tween::DelayedCall(this, 0.25f, [text, next] {
    if (!text) return;
    LobbyState* lobby = LobbyState::Find();
    if (LevelDataController::IsLevelWon(next.chapter, next.id)) {
      text->SetText(Localization::Get("coming_soon", "Coming Soon"));
      if (lobby) lobby->UpdatePlayButtonImage(false);
    } else {
      text->SetText(std::to_string(next.id));
      if (lobby) lobby->UpdatePlayButtonImage(true);
    }
  }).SetRealtime();
}

}  // namespace hotel
