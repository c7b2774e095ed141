#include "content/SceneLoader.h"

#include "content/SceneComposer.h"

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ObjectBuilder.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Template.h"

namespace hotel {

Json SceneLoader::Compose(const std::string& name, std::vector<std::string>* errors) {
  return SceneComposer::Compose(
      name, [](const std::string& resource) { return Engine::Current().Assets().LoadText(resource); }, errors);
}

bool SceneLoader::Build(const std::string& name, Scene& scene) {
  std::vector<std::string> errors;
  Json doc = Compose(name, &errors);
  for (const auto& e : errors) Log::Warning(e);
  if (doc.is_null()) {
    Log::Error("no scene named '" + name + "' in the assets");
    return false;
  }
  auto* library = TemplateLibrary::Of(Engine::Current());
  for (auto& [tplName, desc] : doc["templates"].items()) library->Add(tplName, desc);
  ObjectBuilder builder(library->registry(), library);
  const bool ok = builder.BuildScene(doc["objects"], scene);
  for (const auto& e : builder.errors()) Log::Warning("scene '" + name + "': " + e);
  return ok;
}


}  // namespace hotel
