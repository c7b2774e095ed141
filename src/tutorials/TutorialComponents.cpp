/*
 * Makes the tutorial code reachable by name. One call registers the component types under their
 * class names in the registry it is given, and binds the click handlers under "Type.Method" names
 * in the global UiActions table. Both kinds of name are plain strings, so renaming a class or
 * method here does not update data that refers to the old name.
 */
#include "tutorials/TutorialComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/ui/UiActions.h"
#include "tutorials/MachineIntro.h"
#include "tutorials/PassiveTutorialController.h"
#include "tutorials/TutorialEvents.h"
#include "tutorials/TutorialHelpers.h"
#include "tutorials/TutorialOverlay.h"
#include "tutorials/TutorialSteps.h"

namespace hotel {

void RegisterTutorialComponents(ComponentRegistry& r) {
  r.Register<GreetingTutorialState>("GreetingTutorialState");
  r.Register<BubbleTutorialState>("BubbleTutorialState");
  r.Register<DelayTutorialState>("DelayTutorialState");
  r.Register<SituationTutorialState>("SituationTutorialState");
  r.Register<TutorialOverlay>("TutorialOverlay");
  r.Register<TutorialPointer>("TutorialPointer");
  r.Register<TutorialCameraAssign>("TutorialCameraAssign");
  r.Register<TutorialEventList>("TutorialEventList");
  r.Register<PassiveTutorialController>("PassiveTutorialController");
  r.Register<PrepareLevelForTutorial>("PrepareLevelForTutorial");
  r.Register<FreeBoosterTutorial>("FreeBoosterTutorial");
  r.Register<BoosterTutorial>("BoosterTutorial");
  r.Register<SecondChanceTutorial>("SecondChanceTutorial");
  r.Register<MachineIntroController>("MachineIntroController");
  r.Register<MachineIntroCard>("MachineIntroCard");

  // This table is global, not part of the registry passed in. TutorialHelpers.cpp invokes other
  // screens' methods through the same table with names of the same form, so the spelling on both
  // sides has to agree exactly.
  auto& a = UiActions::Global();
  a.RegisterMethod("GreetingTutorialState.OnClickChangeState", &GreetingTutorialState::OnClickChangeState);
  a.RegisterMethod("TutorialPointer.OnClickTarget", &TutorialPointer::OnClickTarget);
  a.RegisterMethod("BoosterTutorial.OnClickBooster", &BoosterTutorial::OnClickBooster);
  a.RegisterMethod("BoosterTutorial.OnClickPlay", &BoosterTutorial::OnClickPlay);
  a.RegisterMethod("SecondChanceTutorial.OnClickSecondChance", &SecondChanceTutorial::OnClickSecondChance);
  a.RegisterMethod("MachineIntroCard.OnClickClose", &MachineIntroCard::OnClickClose);
}

}  // namespace hotel
