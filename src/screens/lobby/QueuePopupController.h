#pragma once
#include <deque>
#include <string>

#include "core/IMessageHandle.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Singleton.h"

namespace hotel {

class GameObject;

// Shows the lobby's pop-ups one at a time, in the order they were created, never
// while the loading screen is up. A pop-up (an object with a QueuePopup) joins hidden;
// the head is shown once the one before it has left.
//
// A close message names the pop-up that closed, and only that one leaves the queue:
// a pop-up that closes while another is at the head (a reward panel over the waiting
// placeholder) must not take the head with it.
class QueuePopupController : public Singleton<QueuePopupController>, public IMessageHandle {
 public:
  static constexpr double kFirstShowDelay = 1;  // real seconds after the lobby starts
  static constexpr double kPollSeconds = 0.15;  // real time
  static constexpr const char* kLoadingScene = "Loading";

  std::deque<Ref<GameObject>> queuePopups;

  // Takes a new pop-up: hidden, at the end of the queue.
  void AddSubscriber(GameObject* popup);
  // The head pop-up's name, or "null" when the queue is empty.
  std::string ActiveElement() const;
  int Count() const;
  // Shows the head now if it may be shown (the routine does this every poll).
  void ShowHeadIfReady();

  // OnCloseQueuePopup (payload: the GameObject* that closed) and OnChangeScene.
  void Handle(const Message& message) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static Routine Run(Ref<QueuePopupController> self);
  void DropGone();
};

}  // namespace hotel
