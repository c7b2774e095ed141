/*
 * Claims the one instance for each singleton type, turns off and destroys the object of a
 * latecomer, and registers a whole scene with the initializer's listed singletons first.
 */
#include "platform/Singleton.h"

#include "platform/Engine.h"
#include "platform/Scene.h"

namespace hotel {

bool SingletonBase::Register() {
  if (registered_) return true;
  if (rejected_) return false;
  if (!ClaimInstance()) {
    rejected_ = true;
    Log::Info(std::string("a second ") + TypeName() + " arrived; it is destroyed");
    gameObject().SetActive(false);
    Destroy(&gameObject());
    return false;
  }
  // Set before OnRegistration, so a nested Register call returns at once.
  registered_ = true;
  if (keepAcrossScenes && Engine::HasCurrent()) Engine::Current().Scenes().DontDestroyOnLoad(&gameObject());
  OnRegistration();
  return true;
}

void SingletonBase::RegisterScene(Scene& scene) {
  std::vector<SingletonInitializer*> initializers;
  scene.FindComponents(initializers, true);
  for (auto* init : initializers)
    for (auto& s : init->singletons)
      if (s) s->Register();
  // Pointers are gathered before the loop, since Register may move objects out of the scene.
  std::vector<SingletonBase*> all;
  scene.FindComponents(all, true);
  for (auto* s : all) s->Register();
}

}  // namespace hotel
