#pragma once
#include "platform/Component.h"

namespace hotel {

// The lobby's play button: runs the lobby's play action unless pop-ups are waiting
// (two or more queued), so that a tap cannot jump over a reward being shown.
class OpenPlayPanel : public Component {
 public:
  static constexpr int kMaxQueued = 2;
  void OnClickPlay() { TryPlay(); }
  // The rule, for every control that starts the next level.
  static void TryPlay();
};

}  // namespace hotel
