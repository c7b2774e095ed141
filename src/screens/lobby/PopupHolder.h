#pragma once
#include <functional>

#include "platform/Component.h"

namespace hotel {

// A queued placeholder that opens a screen at its turn: `onStart` runs when the queue
// first shows it. Whoever it opened destroys it when done, which lets the queue go on.
class PopupHolder : public Component {
 public:
  std::function<void()> onStart;

  void Start() override;
};

}  // namespace hotel
