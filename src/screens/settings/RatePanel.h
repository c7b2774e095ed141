#pragma once

#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/audio/AudioClip.h"

namespace hotel {

// Invites the player to rate the game on its store page or to write to the studio.
// Once "rate" was pressed the lobby never offers it again ("rate_us" = 1).
class RatePanel : public Component {
 public:
  static constexpr const char* RATE_US_KEY = "rate_us";
  static constexpr double kCloseSeconds = 0.25;  // real time

  AudioClip openClip;
  HOTEL_FIELDS(openClip)

  void OnClickRate();
  void OnClickContact();
  void OnClickClose();
  static bool HasRated();

  void OnEnable() override;

 private:
  bool closing_ = false;
};

}  // namespace hotel
