/*
 * Sends the lobby to the chapter of the current level as soon as it starts, then destroys its own
 * object after kLifeSeconds even when no lobby or level was found.
 */
#include "screens/lobby/AutoChangeWorld.h"

#include "data/LevelDataController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "screens/lobby/LobbyState.h"

namespace hotel {

void AutoChangeWorld::Start() {
  auto* levels = LevelDataController::TryInstance();
  if (LobbyState* lobby = LobbyState::Find(); lobby && levels && levels->currentLevel)
    lobby->ChangeWorldWithDelay(levels->currentLevel->chapter);
  Ref<GameObject> self = &gameObject();
  StartRoutine(AfterRealtime(RealSeconds(kLifeSeconds), [self] {
    if (self) Destroy(self.Get());
  }));
}

}  // namespace hotel
