#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Record.h"
#include "platform/anim/Tween.h"
#include "platform/audio/AudioClip.h"

namespace hotel {

class GameObject;

// Makes a tappable object bounce when it is selected: up, a little under, back.
class TweenScale : public Component {
 public:
  std::vector<Ref<GameObject>> targets;  // empty: the object itself
  std::vector<Vec3> originScales;        // the targets' scales, taken at start
  // The answer a tap hears; empty for none.
  AudioClip tapClip{"tap"};
  HOTEL_FIELDS(targets, tapClip)

  void Start() override;
  void OnDestroy() override;
  void OnSelect();

 private:
  std::vector<Tween> running_;
};

}  // namespace hotel
