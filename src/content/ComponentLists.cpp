/*
 * Fills the global component registry from the subsystems' lists and hooks scene building into the
 * engine. SceneLoader::Install registers first, so the types are known before a scene can be built
 * through the hook.
 */
#include "content/ComponentLists.h"

#include "content/SceneLoader.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"

namespace hotel {

void RegisterAllComponents() {
  static bool done = false;
  // The registry is shared by the process, so installing a second engine skips the lists.
  if (done) return;
  done = true;
  auto& r = ComponentRegistry::Global();
  RegisterPlatformComponents(r);
  RegisterCoreComponents(r);
  RegisterGuestComponents(r);
  RegisterStaffComponents(r);
  RegisterMachineComponents(r);
  RegisterScreenComponents(r);
  RegisterLobbyComponents(r);
  RegisterServiceComponents(r);
  RegisterPresentationComponents(r);
  RegisterEventsComponents(r);
  RegisterTutorialComponents(r);
  RegisterAdsComponents(r);
  RegisterSettingsComponents(r);
  RegisterAccountComponents(r);
  RegisterUpgradeComponents(r);
  RegisterRewardsComponents(r);
}

void SceneLoader::Install(Engine& engine) {
  RegisterAllComponents();
  InstallPresentationDefaults(engine);
  engine.Scenes().SetBuilder([](const std::string& name, Scene& scene) { return Build(name, scene); });
}

}  // namespace hotel
