#pragma once
#include "platform/Component.h"

namespace hotel {

// Destroys its own object after `lifetime` seconds of game time. Put on short-lived
// effects, so they go even when whoever spawned them stops its routines.
class TimedDestroy : public Component {
 public:
  float lifetime = 1;

  // Adds the component to `object` (no-op for null).
  static void Attach(GameObject* object, float seconds);

  void Update() override;

 private:
  float elapsed_ = 0;
};

}  // namespace hotel
