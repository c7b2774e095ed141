#include "content/ComponentLists.h"
#include "content/ItemUnlockGate.h"
#include "core/EventManager.h"
#include "core/MessageManager.h"
#include "core/TutorialCompleteNotification.h"
#include "core/GameController.h"
#include "data/BoostDataController.h"
#include "data/DataController.h"
#include "data/HotelDataController.h"
#include "data/LevelDataController.h"
#include "data/PassHelperController.h"
#include "gameplay/CustomerFactory.h"
#include "gameplay/ReceptionLineArea.h"
#include "platform/ui/ScreenStateMachine.h"
#include "platform/ComponentRegistry.h"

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
}

}  // namespace hotel
