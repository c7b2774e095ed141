/*
 * Turns progress values into a mask width and a rounded percentage text, and fades the screen with
 * one shared tween routine. Start measures the full mask width, which UpdateLoadingBar then
 * scales.
 */
#include "core/LoadSceneController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Localization.h"
#include "platform/anim/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hotel {

void LoadSceneController::Start() {
  if (RectTransform* m = mask.Get()) {
    // Measured before the width is set to zero, because later widths are a share of it: 400 at
    // 0.25 gives 100.
    maskWidth = m->sizeDelta.x;
    maskHeight = m->sizeDelta.y;
    m->sizeDelta = {0, maskHeight};
  }
  started_ = true;
  if (Text* t = loadingText.Get())
    t->SetText(Localization::Format(Localization::Get("loading_percent", "Loading... {0}%"), {"0"}));
  Fade(0, 1);
}

void LoadSceneController::UpdateLoadingBar(float percent) {
  // NaN would pass through clamp and make the cast to int below undefined.
  if (!std::isfinite(percent)) return;
  percent = std::clamp(percent, 0.f, 1.f);
  if (percent < shown_) return;
  shown_ = percent;
  // Before Start the mask still has its full width in the scene; it is applied then.
  if (RectTransform* m = mask.Get(); m && started_) m->sizeDelta = {maskWidth * percent, maskHeight};
  // Adding 0.5 rounds to the nearest whole number: 0.456 becomes 46.1 and shows 46.
  if (Text* t = loadingText.Get())
    t->SetText(Localization::Format(Localization::Get("loading_percent", "Loading... {0}%"),
                                    {std::to_string(static_cast<int>(percent * 100 + 0.5f))}));
}

void LoadSceneController::FadeOut() { Fade(1, 0); }

void LoadSceneController::Fade(float from, float to) {
  if (CanvasGroup* g = group.Get()) {
    g->alpha = from;
    // Runs on real time, so the fade still finishes while the time scale is 0.
    Tween::FadeTo(g, to, kFadeSeconds).SetEase(Ease::InQuad).SetRealtime();
    return;
  }
  for (auto& ref : images)
    if (Image* image = ref.Get()) Tween::FadeTo(image, to, kFadeSeconds).SetEase(Ease::InQuad).SetRealtime();
}

}  // namespace hotel
