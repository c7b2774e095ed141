#pragma once
#include <functional>
#include <vector>

#include "core/IMessageHandle.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Record.h"

namespace hotel {

class AssistantCharacter;

// Answers the taps that change nothing (a locked machine, a full room, an empty line):
// the tapped object raises a refusal, shown as a shaking cross over it, so the player
// knows the tap arrived. A tap counts as taken when, by the end of its handling, the
// assistant got new commands or a legitimate action or a full-hand warning was sent.
// Put one in a level scene; it watches every tappable object of that scene.
class TapRefusal : public Component, public IMessageHandle {
 public:
  std::string crossEmoji = "❌";
  float crossHeight = 0.7f;  // world units above the tapped object
  float crossSize = 0.6f;    // world units
  float showSeconds = 0.6f;  // game time
  HOTEL_FIELDS(crossEmoji, crossHeight, crossSize, showSeconds)

  // Calls `callback` with the refusing object on every refusal while `owner` lives (a
  // sound, a haptic buzz).
  static void AddListener(Object* owner, std::function<void(GameObject&)> callback);
  // Raises the refusal of `tapped` by hand: the cross and the listeners.
  static void Raise(GameObject& tapped);
  // Refusals raised since the program started (tests).
  static int Count();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void Handle(const Message& message) override;

 private:
  struct Snapshot {
    int lastIndex = -1;
    const void* lastCommand = nullptr;
    long answers = 0;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot Take() const;
  void OnTapped(GameObject& tapped);
  void ShowCross(GameObject& tapped);

  Ref<AssistantCharacter> assistant_;
  Snapshot before_;
  long answers_ = 0;  // legitimate actions and warnings seen
};

}  // namespace hotel
