/*
 * Sends the tutorial-complete message when enabled, then deactivates its object, so a later
 * activation sends it again.
 */
#include "core/TutorialCompleteNotification.h"

#include "core/MessageManager.h"
#include "platform/GameObject.h"

namespace hotel {

void TutorialCompleteNotification::OnEnable() {
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(PellMessageType::OnCompleteTutorial));
  gameObject().SetActive(false);
}

}  // namespace hotel
