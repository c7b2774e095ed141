/*
 * Registers its object with the pop-up queue on Awake and reports its departure once, through
 * Release, whichever way it leaves.
 */
#include "screens/lobby/QueuePopup.h"

#include <any>
#include <vector>

#include "core/MessageManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "screens/lobby/QueuePopupController.h"

namespace hotel {

void QueuePopup::Awake() {
  if (auto* queue = QueuePopupController::TryInstance()) {
    queued_ = true;
    queue->AddSubscriber(&gameObject());
  }
}

void QueuePopup::DestroyOnComplete() { Destroy(&gameObject()); }

void QueuePopup::FakeDestroy() { Release(); }

void QueuePopup::OnDestroy() { Release(); }

void QueuePopup::Release() {
  // FakeDestroy may be followed by OnDestroy; the flag stops a second close message. An object
  // that never joined sends none.
  if (!queued_ || released_) return;
  released_ = true;
  Time::SetTimeScale(1);
  if (auto* bus = MessageManager::Instance())
    bus->SendMessage(Message(PellMessageType::OnCloseQueuePopup, std::vector<std::any>{&gameObject()}));
}

}  // namespace hotel
