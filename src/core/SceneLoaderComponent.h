#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/ui/Button.h"

namespace hotel {

// The "SceneLoader" of scene files (the name the content builder's class already has
// in C++): the splash's play button and the buttons that change scene.
class SceneLoaderComponent : public Component {
 public:
  static constexpr double kPlayDelaySeconds = 1;  // real time before play can be tapped

  bool saveData = false;              // write the save before changing scene
  Ref<Button> playButton;             // the splash's play button, when this is the splash's loader
  bool isCurrentAddressable = false;  // kept from the scene data; no effect
  bool isNextAddressable = false;

  HOTEL_FIELDS(saveData, playButton, isCurrentAddressable, isNextAddressable)

  void OnClickLoadScene(const std::string& sceneName);
  // New player: the first level; one who won it: the lobby. Ignored until the ads have
  // started and the save is loaded; the button stays tappable for another try.
  void OnClickSplashPlayBtn();

  void Start() override;
};

}  // namespace hotel
