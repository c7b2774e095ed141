#pragma once
#include "platform/Component.h"

namespace hotel {

// A one-shot queued pop-up: at its turn it moves the lobby to the hotel of the level
// to play next behind the fog, then removes itself.
class AutoChangeWorld : public Component {
 public:
  static constexpr double kLifeSeconds = 2;  // real time
  void Start() override;
};

}  // namespace hotel
