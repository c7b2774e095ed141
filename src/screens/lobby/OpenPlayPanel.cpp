/*
 * Starts the lobby's play action when fewer than kMaxQueued live pop-ups are queued, or when no
 * queue exists.
 */
#include "screens/lobby/OpenPlayPanel.h"

#include "screens/lobby/LobbyState.h"
#include "screens/lobby/QueuePopupController.h"

namespace hotel {

void OpenPlayPanel::TryPlay() {
  if (auto* queue = QueuePopupController::TryInstance(); queue && queue->Count() >= kMaxQueued) return;
  if (auto* lobby = LobbyState::Find()) lobby->OnClickPlay();
}

}  // namespace hotel
