#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hotel {

// The loading screen: fades in when it starts, shows the scene change's progress as
// the width of the bar's mask, and fades out when the change is done.
class LoadSceneController : public Component {
 public:
  static constexpr float kFadeSeconds = 0.5f;

  std::vector<Ref<Image>> images;  // the screen's pictures (fade with the screen)
  Ref<RectTransform> mask;         // the bar's mask; its width is the progress
  Ref<Text> loadingText;
  Ref<CanvasGroup> group;  // the whole screen, for the fades
  float maskWidth = 0;     // the mask's size when the screen started
  float maskHeight = 0;

  HOTEL_FIELDS(images, mask, loadingText, group)

  // Width = start width × percent (0 to 1). The bar never goes back: a value below the
  // one shown is ignored.
  void UpdateLoadingBar(float percent);
  void FadeOut();
  // The value the bar shows (0 to 1).
  float Shown() const { return shown_; }

  void Start() override;

 private:
  void Fade(float from, float to);
  float shown_ = 0;
  bool started_ = false;
};

}  // namespace hotel
