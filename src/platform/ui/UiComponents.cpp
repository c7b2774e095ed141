/*
 * Binds the UI component classes to the names the component registry knows them by, so that a
 * component can be asked for by a string from a scene file.
 */
#include "platform/ui/UiComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenState.h"
#include "platform/ui/ScreenStateMachine.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace hotel {

void RegisterUiComponents(ComponentRegistry& registry) {
  // Class and string are independent: renaming a class leaves existing scene files valid as long
  // as its string stays, while changing a string breaks the files that use it.
  registry.Register<Canvas>("Canvas");
  registry.Register<RectTransform>("RectTransform");
  registry.Register<Image>("Image");
  registry.Register<Text>("Text");
  registry.Register<Button>("Button");
  registry.Register<Toggle>("Toggle");
  registry.Register<InputField>("InputField");
  registry.Register<ScrollView>("ScrollView");
  registry.Register<CanvasGroup>("CanvasGroup");
  registry.Register<RectMask>("RectMask");
  registry.Register<EventTrigger>("EventTrigger");
  registry.Register<ScreenStateMachine>("ScreenStateMachine");
  registry.Register<ScreenState>("ScreenState");
}

}  // namespace hotel
