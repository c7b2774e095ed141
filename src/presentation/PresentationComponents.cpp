#include "presentation/PresentationComponents.h"

#include <memory>

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/selection/Selectable.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerEvents.h"
#include "presentation/AudioController.h"
#include "presentation/ButtonClickAudio.h"
#include "presentation/ButtonEffect.h"
#include "presentation/MessagePopup.h"
#include "presentation/TweenScale.h"

namespace hotel {
namespace {

// Marks an engine whose scenes get the presentation defaults (the game's, not the
// bare engines of unit tests).
class PresentationDefaults : public EngineSystem {};

bool DefaultsWanted() { return Engine::HasCurrent() && Engine::Current().GetSystem<PresentationDefaults>(); }

// Every button presses in and clicks, unless its scene gives it an effect of its own.
void DecorateButton(Button& button) {
  if (!DefaultsWanted()) return;
  GameObject& o = button.gameObject();
  if (!o.GetComponent<ButtonEffect>() && !o.GetComponentInChildren<ButtonEffect>(true)) {
    if (!o.GetComponent<EventTrigger>()) o.AddComponent<EventTrigger>();
    auto effect = std::make_unique<ButtonEffect>();
    // Without authored materials the button keeps its tinted pressed look.
    effect->hasCustomMaterial = false;
    o.AttachComponent(std::move(effect));
  }
  if (!o.GetComponent<ButtonClickAudio>()) o.AddComponent<ButtonClickAudio>();
}

// Every tappable scene object bounces when tapped.
void DecorateSelectable(Selectable& selectable) {
  if (!DefaultsWanted()) return;
  GameObject& o = selectable.gameObject();
  if (!o.GetComponent<TweenScale>()) o.AddComponent<TweenScale>();
}

}  // namespace

void RegisterPresentationComponents(ComponentRegistry& r) {
  r.Register<AudioController>("AudioController");
  r.Register<ButtonEffect>("ButtonEffect");
  r.Register<ButtonClickAudio>("ButtonClickAudio");
  r.Register<TweenScale>("TweenScale");
  r.Register<MessagePopup>("MessagePopup");
  Button::onAwake = DecorateButton;
  Selectable::onAwake = DecorateSelectable;
}

void InstallPresentationDefaults(Engine& engine) {
  if (!engine.GetSystem<PresentationDefaults>()) engine.AddSystem<PresentationDefaults>();
}

}  // namespace hotel
