#include "content/ComponentLists.h"
#include "gameplay/CommandIndexTag.h"
#include "machines/AutoCooker.h"
#include "machines/CheeseMachine.h"
#include "machines/CleanRoom.h"
#include "machines/FlowerPotRoom.h"
#include "machines/FlowerPotSpawn.h"
#include "machines/KebabMachine.h"
#include "machines/RestRoom.h"
#include "machines/RoundClockController.h"
#include "machines/SouvenirRefillMachine.h"
#include "machines/TakeAwayMachine.h"
#include "machines/TimedDestroy.h"
#include "machines/ToppingMachine.h"
#include "machines/VirtualMachine.h"
#include "machines/WaterMachine.h"
#include "machines/WaterManualMachine.h"
#include "platform/ComponentRegistry.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/ui/Image.h"

namespace hotel {

void RegisterMachineComponents(ComponentRegistry& registry) {
  registry.Register<RestRoom>("RestRoom");
  registry.Register<KebabMachine>("KebabMachine");
  registry.Register<CheeseMachine>("CheeseMachine");
  registry.Register<ToppingMachine>("ToppingMachine");
  registry.Register<WaterMachine>("WaterMachine");
  registry.Register<AutoCooker>("AutoCooker");
  registry.Register<WaterManualMachine>("WaterManualMachine");
  registry.Register<TakeAwayMachine>("TakeAwayMachine");
  registry.Register<CleanRoom>("CleanRoom");
  registry.Register<SouvenirRefillMachine>("SouvenirRefillMachine");
  registry.Register<VirtualMachine>("VirtualMachine");
  registry.Register<FlowerPotSpawn>("FlowerPotSpawn");
  registry.Register<FlowerPotRoom>("FlowerPotRoom");
  registry.Register<TimedDestroy>("TimedDestroy");
}

}  // namespace hotel
