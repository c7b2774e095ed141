/*
 * Ties the names used in scene files to the types of the session's managers, data controllers and
 * scene flow, and binds two click handlers to action names. The strings are the contract with the
 * scene data: a class can be renamed while its string stays, but a changed string no longer
 * matches the scenes that use the old one.
 */
#include "content/ComponentLists.h"
#include "content/ItemUnlockGate.h"
#include "core/EventManager.h"
#include "core/GameController.h"
#include "core/LoadSceneController.h"
#include "core/MessageManager.h"
#include "core/SceneController.h"
#include "core/SceneLoaderComponent.h"
#include "core/TutorialCompleteNotification.h"
#include "core/VersionText.h"
#include "data/BoostDataController.h"
#include "data/DataController.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "data/PassHelperController.h"
#include "gameplay/CustomerFactory.h"
#include "gameplay/ReceptionLineArea.h"
#include "platform/ComponentRegistry.h"
#include "platform/ui/ScreenStateMachine.h"
#include "platform/ui/UiActions.h"

namespace hotel {

// The session, the bus and the long-lived data controllers.
void RegisterCoreComponents(ComponentRegistry& r) {
  r.Register<MessageManager>("MessageManager");
  r.Register<EventManager>("EventManager");
  r.Register<TutorialCompleteNotification>("TutorialCompleteNotification");
  r.Register<GameController>("GameController");
  r.Register<HotelDataController>("HotelDataController");
  r.Register<LevelDataController>("LevelDataController");
  r.Register<BoostDataController>("BoostDataController");
  r.Register<PassHelperController>("PassHelperController");
  r.Register<DataController>("DataController");
  r.Register<ReceptionLineArea>("ReceptionLineArea");
  r.Register<ItemUnlockGate>("ItemUnlockGate");

  // Boot and scene flow.
  r.Register<SceneController>("SceneController");
  r.Register<LoadSceneController>("LoadSceneController");
  // The one name here that differs from its class: SceneLoader in C++ is the builder of scenes,
  // not a component.
  r.Register<SceneLoaderComponent>("SceneLoader");
  r.Register<VersionText>("VersionText");
  auto& actions = UiActions::Global();
  // The action's argument is passed on as the scene name, so one binding serves buttons that lead
  // to different scenes.
  actions.RegisterMethod<SceneLoaderComponent>(
      "SceneLoader.OnClickLoadScene",
      [](SceneLoaderComponent& l, const std::string& scene) { l.OnClickLoadScene(scene); });
  // Handlers share one signature, so this one takes the argument and ignores it.
  actions.RegisterMethod<SceneLoaderComponent>(
      "SceneLoader.OnClickSplashPlayBtn",
      [](SceneLoaderComponent& l, const std::string&) { l.OnClickSplashPlayBtn(); });
}

}  // namespace hotel
