#include "content/SceneLoader.h"

#include "content/SceneComposer.h"

#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ObjectBuilder.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Template.h"

namespace hotel {

namespace {

// A composed description with the texts it was made from (none: the file is missing).
struct ComposedScene {
  std::vector<std::pair<std::string, std::optional<std::string>>> sources;
  std::shared_ptr<const Json> doc;
  std::vector<std::string> errors;
};

std::mutex composedMutex;
// Never destroyed: freeing the composed trees at exit took a short level's process longer
// than its first frame.
std::map<std::string, ComposedScene>& Composed() {
  static auto* composed = new std::map<std::string, ComposedScene>;
  return *composed;
}

}  // namespace

Json SceneLoader::Compose(const std::string& name, std::vector<std::string>* errors) {
  auto doc = ComposeShared(name, errors);
  return doc ? *doc : Json();
}

std::shared_ptr<const Json> SceneLoader::ComposeShared(const std::string& name, std::vector<std::string>* errors) {
  const Resources& assets = Engine::Current().Assets();
  // Files are read again each time (they may change, or the engine look elsewhere);
  // only their parsing and composition are saved.
  {
    std::lock_guard lock(composedMutex);
    if (auto it = Composed().find(name); it != Composed().end()) {
      bool same = true;
      for (const auto& [resource, text] : it->second.sources)
        if (assets.LoadText(resource) != text) {
          same = false;
          break;
        }
      if (same) {
        if (errors) errors->insert(errors->end(), it->second.errors.begin(), it->second.errors.end());
        return it->second.doc;
      }
    }
  }
  ComposedScene made;
  Json doc = SceneComposer::Compose(
      name,
      [&](const std::string& resource) {
        auto text = assets.LoadText(resource);
        made.sources.emplace_back(resource, text);
        return text;
      },
      &made.errors);
  if (!doc.is_null()) made.doc = std::make_shared<const Json>(std::move(doc));
  if (errors) errors->insert(errors->end(), made.errors.begin(), made.errors.end());
  auto result = made.doc;
  std::lock_guard lock(composedMutex);
  Composed()[name] = std::move(made);
  return result;
}

void SceneLoader::ForgetComposed() {
  std::lock_guard lock(composedMutex);
  Composed().clear();
}

bool SceneLoader::Build(const std::string& name, Scene& scene) {
  std::vector<std::string> errors;
  std::shared_ptr<const Json> doc = ComposeShared(name, &errors);
  for (const auto& e : errors) Log::Warning(e);
  if (!doc) {
    Log::Error("no scene named '" + name + "' in the assets");
    return false;
  }
  auto* library = TemplateLibrary::Of(Engine::Current());
  // Templates and objects are read in place from the shared description, not copied.
  if (auto t = doc->find("templates"); t != doc->end() && t->is_object())
    for (auto it = t->begin(); it != t->end(); ++it) library->Add(it.key(), doc, *it);
  static const Json kNoObjects;
  const auto objects = doc->find("objects");
  ObjectBuilder builder(library->registry(), library);
  const bool ok = builder.BuildScene(objects != doc->end() ? *objects : kNoObjects, scene);
  for (const auto& e : builder.errors()) Log::Warning("scene '" + name + "': " + e);
  return ok;
}

}  // namespace hotel
