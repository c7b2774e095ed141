#pragma once
#include "platform/Component.h"
#include "platform/Record.h"

namespace hotel {

// Connects the ad policy to what the screens ask (video offers, interstitial moments)
// and to the player's sound switches. Lives beside the AdsController.
class AdsScreenBridge : public Component {
 public:
  void Awake() override;
  // Installs the hooks (also for tests that build no scene).
  static void Install();
};

}  // namespace hotel
