/*
 * Turns JSON descriptions into object trees and keeps those descriptions by name. TemplateLibrary
 * answers a lookup from its map, or else loads, parses and stores the asset text. Template then
 * runs ObjectBuilder over the description for each instance and hands the finished tree to a
 * parent or a scene. A template reaches the component registry through its library pointer on
 * every build, so the library must outlive it.
 */
#include "platform/Template.h"

#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/ObjectBuilder.h"
#include "platform/Resources.h"
#include "platform/Scene.h"

namespace hotel {

std::unique_ptr<GameObject> Template::Build() {
  ObjectBuilder builder(library_->registry(), library_);
  auto tree = builder.BuildTree(*description_);
  // Build errors do not discard the result: they are logged and whatever tree came back is
  // returned, so callers check for null.
  for (const auto& e : builder.errors()) Log::Warning("template '" + name_ + "': " + e);
  return tree;
}

GameObject* Template::prototype() {
  // A failed build leaves this null, and the next call tries again.
  if (!prototype_) prototype_ = Build();
  return prototype_.get();
}

GameObject* Template::Instantiate(GameObject* parent, Vec3 position) {
  auto tree = Build();
  if (!tree) return nullptr;
  // Placed before it joins a parent or scene, so code that runs on joining already sees the final
  // position.
  tree->transform.localPosition = position;
  if (parent) return parent->AddChild(std::move(tree));
  Scene* scene = Engine::Current().Scenes().GetActiveScene();
  if (!scene) {
    Log::Error("template '" + name_ + "': no active scene to instantiate into");
    return nullptr;
  }
  return scene->AddRoot(std::move(tree));
}

GameObject* Template::Instantiate(Scene& scene, Vec3 position) {
  auto tree = Build();
  if (!tree) return nullptr;
  tree->transform.localPosition = position;
  return scene.AddRoot(std::move(tree));
}

TemplateLibrary* TemplateLibrary::Of(Engine& engine) {
  if (auto* t = engine.GetSystem<TemplateLibrary>()) return t;
  return engine.AddSystem<TemplateLibrary>();
}

const ComponentRegistry& TemplateLibrary::registry() const {
  return registry_ ? *registry_ : ComponentRegistry::Global();
}

Template* TemplateLibrary::Add(const std::string& name, Json description) {
  auto& slot = templates_[name];
  // Reusing a name destroys the earlier Template and its prototype, so pointers handed out for
  // that name end here.
  slot = std::make_unique<Template>(name, std::move(description), this);
  return slot.get();
}

Template* TemplateLibrary::Add(const std::string& name, std::shared_ptr<const Json> owner, const Json& description) {
  auto& slot = templates_[name];
  slot = std::make_unique<Template>(name, std::move(owner), description, this);
  return slot.get();
}

bool TemplateLibrary::Knows(const std::string& name) const {
  return templates_.count(name) != 0 || Engine::Current().Assets().LoadText("templates/" + name).has_value();
}

Template* TemplateLibrary::Find(const std::string& name) {
  if (auto it = templates_.find(name); it != templates_.end()) return it->second.get();
  auto text = Engine::Current().Assets().LoadText("templates/" + name);
  if (!text) {
    Log::Error("unknown template '" + name + "'");
    return nullptr;
  }
  std::string why;
  Json doc = ParseJsonBounded(*text, &why);
  // Nothing is stored on failure, so a later Find loads and parses again.
  if (!doc.is_object()) {
    Log::Error("template '" + name + "' is not a JSON object" + (why.empty() ? "" : ": " + why));
    return nullptr;
  }
  return Add(name, std::move(doc));
}

}  // namespace hotel
