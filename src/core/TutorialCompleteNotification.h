#pragma once
#include "platform/Component.h"

namespace hotel {

// Placed at the end of a tutorial overlay: announces the end and switches itself off.
class TutorialCompleteNotification : public Component {
 public:
  void OnEnable() override;
};

}  // namespace hotel
