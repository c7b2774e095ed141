#pragma once
#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/audio/AudioClip.h"

namespace hotel {

// Plays a click through the audio controller whenever its button is clicked.
class ButtonClickAudio : public Component {
 public:
  AudioClip btnClickAudio{"button_click"};
  HOTEL_FIELDS(btnClickAudio)

  void Start() override;
  void OnDestroy() override;
};

}  // namespace hotel
