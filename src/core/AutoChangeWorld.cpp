/*
 * Calls a named method on the lobby object with the current chapter as text, then destroys its own
 * object after two real seconds, whether or not the call was made.
 */
#include "core/AutoChangeWorld.h"

#include "data/LevelDataController.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/UiActions.h"

namespace hotel {

void AutoChangeWorld::Start() {
  auto* levels = LevelDataController::TryInstance();
  GameObject* target = Engine::Current().Scenes().Find(lobby);
  if (levels && levels->currentLevel && target) {
    UiAction call;
    call.target = target;
    call.method = method;
    call.argument = std::to_string(levels->currentLevel->chapter);
    UiActions::Global().Invoke(call, *target);
  } else if (!target) {
    Log::Warning("AutoChangeWorld: no lobby at '" + lobby + "'");
  }
  // The Ref is tested because the object may already be gone when the delay ends.
  StartRoutine(AfterRealtime(RealSeconds(kLifeSeconds), [self = Ref<AutoChangeWorld>(this)] {
    if (self) Destroy(&self->gameObject());
  }));
}

}  // namespace hotel
