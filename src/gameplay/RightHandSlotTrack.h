#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Record.h"

namespace hotel {

class GameObject;

// Keeps its object over a hand slot (x and y; its own depth stays).
class RightHandSlotTrack : public Component {
 public:
  Ref<GameObject> target;
  std::string targetName;

  void Start() override;
  void LateUpdate() override;

  HOTEL_FIELDS(target, targetName)

 private:
  void Follow();
};

}  // namespace hotel
