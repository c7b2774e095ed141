/*
 * Ties component names to the C++ classes that implement them, so that objects can be built from a
 * name. The machine headers are included because registering a class by template needs its full
 * definition. A new machine needs both its include and its own line in the function below.
 */
#include "machines/MachineComponents.h"
#include "gameplay/CommandIndexTag.h"
#include "gameplay/RoundClockController.h"
#include "gameplay/TimedDestroy.h"
#include "machines/AutoCooker.h"
#include "machines/CheeseMachine.h"
#include "machines/CleanRoom.h"
#include "machines/Fireplace.h"
#include "machines/FloatStorage.h"
#include "machines/FlowerGarden.h"
#include "machines/FlowerPotRoom.h"
#include "machines/FlowerPotSpawn.h"
#include "machines/KebabMachine.h"
#include "machines/RestRoom.h"
#include "machines/SouvenirRefillMachine.h"
#include "machines/SouvenirStall.h"
#include "machines/TakeAwayMachine.h"
#include "machines/Taxi.h"
#include "machines/TaxiMachine.h"
#include "machines/ToppingMachine.h"
#include "machines/VirtualMachine.h"
#include "machines/WaterMachine.h"
#include "machines/WaterManualMachine.h"
#include "machines/WelcomeGate.h"
#include "platform/ComponentRegistry.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/ui/Image.h"

namespace hotel {

// Here each string matches its class name, but the two serve different ends. The string is the
// registered name, while MachineBase takes its default work sound from the C++ type, so renaming a
// class changes that clip name even if the string is kept. TimedDestroy is registered here too,
// although it is no machine; MachineBase attaches it to effects with a lifetime.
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
  registry.Register<WelcomeGate>("WelcomeGate");
  registry.Register<Fireplace>("Fireplace");
  registry.Register<FlowerGarden>("FlowerGarden");
  registry.Register<SouvenirStall>("SouvenirStall");
  registry.Register<FloatStorage>("FloatStorage");
  registry.Register<TaxiMachine>("TaxiMachine");
  registry.Register<Taxi>("Taxi");
  registry.Register<TimedDestroy>("TimedDestroy");
}

}  // namespace hotel
